/*
 * Checks the two indirect ways a client can reach a server: pinging a list of internal addresses,
 * and asking a NAT facilitator to arrange the connection. The managers use real loopback sockets,
 * while ServiceDouble plays the facilitator and answers through a handler chosen by the test. Both
 * sides move only when pumped, so which peers a test passes to the update helpers decides who can
 * answer at that moment. Outcomes are read from the messages to scripts and from the log.
 */
#include "Platform/NetworkTransport/NatPunchthroughClient.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/ServiceDoubles.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using transport::BitStream;
using transport::NetworkAddress;
using transport::NetworkGUID;
using transport::TransportPacket;

namespace
{
class NatTest : public NetworkTest
{
protected:
    // Pumps the service along with the managers; without that the facilitator would neither accept
    // a connection nor answer.
    bool Run(ServiceDouble& service, const std::vector<NetworkManager*>& managers, const std::function<bool()>& want)
    {
        return UpdateUntil(managers, service, want);
    }

    // Debug level 2 lets info and full lines through, and many tests here wait on such lines.
    NetworkManager& Client()
    {
        NetworkManager& client = MakeManager();
        client.SetDebugLevel(2);
        return client;
    }

    // The first number is what the log prints in decimal and what the open request carries as 8
    // bytes.
    const NetworkGUID m_Target {1234567890123ull, 0};
};
} // namespace

TEST_F(NatTest, NoPongWithinSixSecondsFailsOnce)
{
    NetworkManager& client = Client();
    // With no addresses to ping no pong can come, so only the time limit can end the attempt.
    client.ConnectInternally({}, "");
    Update(client);
    AdvanceClock(5.0);
    Update(client);
    EXPECT_TRUE(client.IsNatConnectPending());
    EXPECT_TRUE(Heard().empty());
    // Makes six seconds in total. The 30 seconds after that check that the failure is reported
    // once and not on each later update.
    AdvanceClock(1.0);
    Update(client);
    AdvanceClock(30.0);
    Update(client);
    EXPECT_FALSE(client.IsNatConnectPending());
    EXPECT_EQ(Heard(), (std::vector<HeardNetworkMessage> {{"OnFailedToConnect", -5}}));
    EXPECT_TRUE(Logged("Unable to connect internally to NAT target(s), no response."));
}

TEST_F(NatTest, TheFirstPongFromAnInternalAddressConnectsToIt)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    NetworkManager& client = Client();
    NetworkAddress internal;
    ASSERT_TRUE(NetworkAddress::FromString("127.0.0.1", server.GetOwnPort(), internal));
    client.ConnectInternally({internal}, "");
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return client.IsClient(); }));
    EXPECT_FALSE(client.IsNatConnectPending());
    EXPECT_TRUE(Logged("Received pong from 127.0.0.1:" + std::to_string(server.GetOwnPort())));
    // Goes past the six-second limit, so a timer left running after the success would now report a
    // failure.
    AdvanceClock(10.0);
    Update(client);
    for (const HeardNetworkMessage& heard : Heard())
        EXPECT_NE(heard.name, "OnFailedToConnect");
}

// The decoy has the same IP address as the real server and differs only in its port, so a match on
// the address alone would let it through.
TEST_F(NatTest, PongsFromAddressesNotPingedAreIgnored)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    server.SetIncomingPassword("secret");
    NetworkManager& client = Client();
    NetworkAddress internal;
    ASSERT_TRUE(NetworkAddress::FromString("127.0.0.1", server.GetOwnPort(), internal));
    client.ConnectInternally({internal}, "secret");

    // Another system on the network answers first, with a pong nobody asked it for.
    uint16_t decoyPort = 0;
    const int decoy = OpenLoopbackDatagramSocket(decoyPort);
    const NetworkAddress decoyAddress = NetworkAddress::FromHostOrder(INADDR_LOOPBACK, decoyPort);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The decoy writes straight to the client's socket, so the port has to be in network byte
    // order.
    address.sin_port = htons(client.GetOwnPort());
    const uint8_t pong = 0xC8;
    sendto(decoy, &pong, 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Only the client is updated. The real server stays idle until the decoy's pong has been
    // handled, which makes the decoy first every time.
    EXPECT_TRUE(UpdateUntil({&client}, [&] { return Logged("Received pong from " + decoyAddress.ToString()); }));
    close(decoy);
    EXPECT_TRUE(client.IsNatConnectPending());
    // The log shows that the pong was received, so this proves it was ignored and not merely late.
    EXPECT_FALSE(client.GetPeer().IsConnected(decoyAddress, true));

    // The pinged server's own pong still connects.
    ASSERT_TRUE(UpdateUntil({&server, &client}, [&] { return client.IsClient(); }));
    EXPECT_FALSE(client.IsNatConnectPending());
}

TEST_F(NatTest, TheFacilitatorsAnswersReachScripts)
{
    struct Case
    {
        std::vector<uint8_t> answer;
        std::vector<HeardNetworkMessage> heard;
        const char* logged;
    };
    // The expected wire form is the number's bytes just as they lie in memory.
    std::vector<uint8_t> guid(8);
    std::memcpy(guid.data(), &m_Target.g, 8);
    auto with = [&](uint8_t id)
    {
        std::vector<uint8_t> bytes {id};
        bytes.insert(bytes.end(), guid.begin(), guid.end());
        return bytes;
    };
    // Answers 69 and 71 carry the target's id. In 73 the top bit of the next byte tells who
    // started the attempt: 0x80 means this client, so scripts hear of the failure, while 0x00
    // means the other side and they hear nothing. With the byte absent, it is taken as the other
    // side's attempt.
    const Case cases[] = {
        {with(69), {{"OnFailedToConnect", 69}}, "NAT target 1234567890123 not connected to NAT facilitator 127.0.0.1:"},
        {with(71), {{"OnFailedToConnect", 71}}, "Connection to target 1234567890123 lost"},
        {{73, 0x80}, {{"OnFailedToConnect", 73}}, "Initiating NAT punchthrough attempt to target"},
        {{73, 0x00}, {}, "Receiving NAT punchthrough attempt from target"},
        {{73}, {}, "Receiving NAT punchthrough attempt from target"},
    };
    for (const Case& c : cases)
    {
        Heard().clear();
        LogEntries().clear();
        bool answered = false;
        ServiceDouble facilitator(
            [&](ServiceDouble& self, const TransportPacket& packet)
            {
                // Other packets also pass through the handler; only the open request is to be
                // answered.
                if (packet.data()[0] != transport::kIdNatOpenRequest)
                    return;
                self.Peer().Send(c.answer.data(), c.answer.size(), transport::kHighPriority,
                    transport::kReliableOrdered, 0, packet.systemAddress, false);
                answered = true;
            });
        NetworkManager& client = Client();
        client.SetFacilitatorAddress(facilitator.Address());
        ASSERT_EQ(client.ConnectThroughNat(m_Target, ""), 0);
        EXPECT_TRUE(client.IsNatPluginAttached());
        ASSERT_TRUE(Run(facilitator, {&client}, [&] { return answered; }));
        // The result is dropped on purpose, as the check of the same log line below reports a
        // timeout along with the case it belongs to.
        UpdateUntil({&client}, [&] { return Logged(c.logged); });
        EXPECT_EQ(Heard(), c.heard) << c.logged;
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        EXPECT_TRUE(Logged("Doing NAT punch through to 1234567890123 using 127.0.0.1:"));
        const TransportPacket* request = facilitator.Find(transport::kIdNatOpenRequest);
        ASSERT_NE(request, nullptr);
        // One id byte and 8 bytes of target id; the second half of the target is not sent.
        ASSERT_EQ(request->length(), 9u);
        EXPECT_EQ(std::vector<uint8_t>(request->bytes.begin() + 1, request->bytes.end()), guid);
    }
}

TEST_F(NatTest, APunchThroughThatSucceedsConnectsToTheTarget)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    NetworkAddress target;
    ASSERT_TRUE(NetworkAddress::FromString("127.0.0.1", server.GetOwnPort(), target));
    // Answers with the server's real loopback address, so the connection that follows is genuine
    // though no NAT is involved.
    ServiceDouble facilitator(
        [&](ServiceDouble& self, const TransportPacket& packet)
        {
            if (packet.data()[0] != transport::kIdNatOpenRequest)
                return;
            BitStream answer;
            transport::NatPunchthroughClient::WriteSucceededAt(answer, target, true);
            self.Send(answer, packet.systemAddress);
        });
    NetworkManager& client = Client();
    client.SetFacilitatorAddress(facilitator.Address());
    ASSERT_EQ(client.ConnectThroughNat(m_Target, ""), 0);
    ASSERT_TRUE(Run(facilitator, {&server, &client}, [&] { return client.IsClient(); }));
    EXPECT_EQ(client.GetPlayerID(), 1);
    EXPECT_TRUE(Logged("Successfully performed NAT punchthrough to " + target.ToString()));

    // A direct connect leaves punch-through.
    client.Connect("127.0.0.1", 9, "");
    // Whether anything listens on port 9 does not matter: the checks concern only the NAT state,
    // which the call itself must clear.
    EXPECT_FALSE(client.GetUseNat());
    EXPECT_FALSE(client.IsNatPluginAttached());
}

// No facilitator address was set, so the call fails at once with -3, leaves NAT use off and opens
// no connection.
TEST_F(NatTest, WithoutAFacilitatorHostNothingIsContacted)
{
    NetworkManager& client = Client();
    EXPECT_EQ(client.ConnectThroughNat(m_Target, ""), -3);
    EXPECT_FALSE(client.GetUseNat());
    EXPECT_EQ(client.GetPeer().NumberOfConnections(), 0);
}

TEST_F(NatTest, AFacilitatorRedirectReconnectsOnlyAConnectedFacilitator)
{
    // Without a handler the doubles just take part in connections, which is all this test needs.
    ServiceDouble first(nullptr);
    ServiceDouble second(nullptr);
    NetworkManager& server = MakeManager();
    server.SetDebugLevel(2);
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));

    // Not connected: only the addresses move.
    server.ChangeFacilitatorAddress(first.Address());
    EXPECT_EQ(server.GetFacilitatorAddress(), first.Address());
    EXPECT_EQ(server.GetPeer().NumberOfConnections(), 0);

    // Connects by hand because the redirect above moved only the address. The log line shows that
    // the server recognises the peer as its facilitator.
    ASSERT_TRUE(server.GetPeer().Connect("127.0.0.1", first.Address().port, nullptr, 0));
    ASSERT_TRUE(UpdateUntil(
        {&server}, first, [&] { return Logged("Connected to facilitator at " + first.Address().ToString()); }));

    // A lost facilitator is connected again.
    first.Peer().CloseConnection(server.GetPeer().GetExternalID(first.Address()), true);
    ASSERT_TRUE(
        UpdateUntil({&server}, first, [&] { return Logged("Connection lost to NAT facilitator, reconnecting."); }));
    ASSERT_TRUE(UpdateUntil({&server}, first, [&] { return server.GetPeer().IsConnected(first.Address()); }));

    server.ChangeFacilitatorAddress(second.Address());
    // The helper takes one service at most, so the condition pumps both: the second to accept the
    // connection, the first to handle its end.
    ASSERT_TRUE(UpdateUntil({&server},
        [&]
        {
            first.Pump();
            second.Pump();
            return server.GetPeer().IsConnected(second.Address());
        }));
    EXPECT_FALSE(server.GetPeer().IsConnected(first.Address()));
    // The old facilitator's notice is no player's.
    EXPECT_EQ(server.GetConnectionCount(), 0);
}
