/*
 * Tests servers and clients that talk through a relay proxy, in two ways. Full runs use a proxy
 * double with its own peer, which has to be updated together with the managers. The other tests
 * hand packets built here straight to a manager's message handler, so they can choose any sender
 * address without a proxy listening. Both kinds judge the outcome by the script messages heard,
 * the log and the player list. A relayed message wraps an inner one behind the client's address,
 * and the tests hold the manager to that layout and to accepting it from the configured proxy
 * alone.
 */
#include "Platform/NetworkTransport/StringCompressor.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/ServiceDoubles.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <algorithm>

using transport::BitStream;
using transport::NetworkAddress;
using transport::TransportPacket;

namespace
{
// A distinctive text, so that finding it in a log entry can only mean that the password was
// written there.
const char* kProxyPassword = "relay-secret-7731";

class RelayProxyTest : public NetworkTest
{
protected:
    // The proxy settings have to be in place before InitializeServer or Connect, which act on
    // them. Tests that need another password replace it in between.
    NetworkManager& BehindProxy(RelayProxyDouble& proxy)
    {
        NetworkManager& manager = MakeManager();
        manager.SetDebugLevel(2);
        manager.SetUseProxy(true);
        manager.SetProxyAddress(proxy.Address());
        manager.SetProxyPassword(kProxyPassword);
        return manager;
    }

    bool Run(RelayProxyDouble& proxy, const std::vector<NetworkManager*>& managers, const std::function<bool()>& want)
    {
        return UpdateUntil(managers, proxy, want);
    }

    // A server (proxy on, its address set) that the packet reaches as if the transport took it.
    NetworkManager& Server(const NetworkAddress& proxy, bool useProxy)
    {
        NetworkManager& server = MakeManager();
        server.SetDebugLevel(2);
        // Initialised while the proxy is still off, because no proxy listens at the given address.
        // Port 0 lets the system pick a free one.
        EXPECT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
        server.SetProxyAddress(proxy);
        server.SetUseProxy(useProxy);
        return server;
    }

    static TransportPacket Packet(const NetworkAddress& from, const BitStream& stream)
    {
        TransportPacket packet;
        packet.systemAddress = from;
        packet.bytes.assign(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
        return packet;
    }

    // Picks the message id as the transport's receive loop would, then dispatches.
    void Deliver(NetworkManager& manager, const TransportPacket& packet)
    {
        uint8_t id = packet.data()[0];
        // A timestamped message has its marker in byte 0 and eight bytes of time in 1 to 8, so its
        // real id is byte 9 and needs a length of at least 10.
        if (id == transport::kIdTimestamp)
            id = packet.length() >= 10 ? packet.data()[9] : id;
        SetGameManager(kNetworkManagerSlot, &manager);
        manager.HandleMessage(packet, id);
    }

    // 135 from the proxy for the client, and the inner message's first byte.
    static BitStream Wrapped(const NetworkAddress& client, uint8_t innerID)
    {
        // One byte of id and six of address (four for the IP, two for the port) put the inner
        // message at byte 7.
        BitStream stream;
        stream.WriteUInt8(kProxyRelayedMessage);
        NetworkMessages::WriteAddress(stream, client);
        stream.WriteUInt8(innerID);
        return stream;
    }

    static BitStream RelayedInitRequest(const NetworkAddress& client)
    {
        BitStream stream = Wrapped(client, kClientInitRequest);
        // The proxy version comes first, then the client's protocol version; with them the message
        // is 8 + 4 + 4 = 16 bytes long.
        stream.WriteRawUInt32(2);
        stream.WriteRawInt32(1);
        return stream;
    }

    const NetworkAddress m_Proxy = NetworkAddress::FromHostOrder(0x7F000001, 40001);
    const NetworkAddress m_Client = NetworkAddress::FromHostOrder(0x0A000005, 5123);
};
} // namespace

TEST_F(RelayProxyTest, AClientReachesItsServerThroughTheProxy)
{
    RelayProxyDouble proxy(40123, kProxyPassword);
    NetworkManager& server = BehindProxy(proxy);
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    // InitializeServer returns before the proxy has replied; the relay port stays 0 until the
    // reply is handled.
    ASSERT_TRUE(Run(proxy, {&server}, [&] { return server.GetRelayPort() != 0; }));
    EXPECT_EQ(server.GetRelayPort(), 40123);
    // Player index -2 yields the address under which the proxy offers this server, not the
    // server's own port.
    EXPECT_EQ(server.GetPlayerPort(-2), 40123);
    EXPECT_EQ(server.GetPlayerIPText(-2), "127.0.0.1");
    EXPECT_TRUE(Logged("Successfully initialized relay service from proxy server. Using port 40123."));

    NetworkManager& client = BehindProxy(proxy);
    ASSERT_EQ(client.Connect("127.0.0.1", server.GetOwnPort(), "game-pass-99"), 0);
    ASSERT_TRUE(Run(proxy, {&server, &client}, [&] { return client.IsClient(); }));
    EXPECT_EQ(client.GetPlayerID(), 1);
    // For a relayed client, the peer it talks to as its server is the proxy. The server's record,
    // in contrast, keeps the client's own port and marks it as relayed.
    EXPECT_EQ(client.GetServerAddress(), proxy.Address());
    ASSERT_EQ(server.GetConnectionCount(), 1);
    const NetworkPlayerRecord record = server.GetPlayerList()[0];
    EXPECT_TRUE(record.relayed);
    EXPECT_EQ(record.address.port, client.GetOwnPort());
    const std::vector<HeardNetworkMessage> expected
        = {{"OnServerInitialized", -2}, {"OnPlayerConnected", 1}, {"OnConnectedToServer", 0}};
    EXPECT_EQ(Heard(), expected);

    // The client's init request names the server and carries its password; the proxy speaks for it.
    const TransportPacket* request = proxy.Find(kProxyClientInit);
    ASSERT_NE(request, nullptr);
    BitStream wire(request->data(), request->length());
    // Skips the id byte and the four bytes after it, which come before the server's address.
    wire.IgnoreBytes(5);
    NetworkAddress named;
    bool hasPassword = false;
    uint64_t length = 0;
    // The && keeps the reads in wire order and stops at the first that fails: address, password
    // bit, 64-bit length.
    ASSERT_TRUE(NetworkMessages::ReadAddress(wire, named) && wire.ReadBit(hasPassword) && wire.ReadRawUInt64(length));
    EXPECT_EQ(named.port, server.GetOwnPort());
    std::string password(length, '\0');
    ASSERT_TRUE(hasPassword && length == 12 && wire.ReadBytes(password.data(), length));
    EXPECT_EQ(password, "game-pass-99");

    // RPCs to a relayed player go to the proxy: 134, the player's address, the timestamped call.
    BitStream parameters;
    parameters.WriteRawInt32(5);
    server.RelayRPCToPlayer("Hello", parameters, 1);
    // The proxy takes in packets only when it is updated, so the count is still the old one
    // although the call was already sent.
    const size_t before = proxy.Received().size();
    ASSERT_TRUE(Run(proxy, {&server}, [&] { return proxy.Received().size() > before; }));
    const TransportPacket& relayed = proxy.Received().back();
    ASSERT_EQ(relayed.data()[0], kProxyRelayToClient);
    BitStream header(relayed.data(), relayed.length());
    header.IgnoreBytes(1);
    NetworkAddress target;
    ASSERT_TRUE(NetworkMessages::ReadAddress(header, target));
    EXPECT_EQ(target, record.address);
    // Guards the reads below. The timestamp marker sits at byte 7, after id and address; its eight
    // bytes of time fill 8 to 15, so the RPC id is at 16.
    ASSERT_GT(relayed.length(), 16u);
    EXPECT_EQ(relayed.data()[7], transport::kIdTimestamp);
    EXPECT_EQ(relayed.data()[16], transport::kIdRemoteProcedureCall);

    // The proxy password travels to the proxy but is never written to the log.
    for (const std::string& entry : LogEntries())
        EXPECT_EQ(entry.find(kProxyPassword), std::string::npos) << entry;
}

TEST_F(RelayProxyTest, AWrongProxyPasswordIsRefusedWithTheProxysOwnText)
{
    RelayProxyDouble proxy(40123, kProxyPassword);
    NetworkManager& client = BehindProxy(proxy);
    client.SetProxyPassword("wrong");
    // Connect reports only that the attempt has started. The refusal arrives later, as a script
    // message.
    ASSERT_EQ(client.Connect("127.0.0.1", 9, ""), 0);
    ASSERT_TRUE(Run(proxy, {&client}, [&] { return !Heard().empty(); }));
    EXPECT_EQ(Heard(), (std::vector<HeardNetworkMessage> {{"OnFailedToConnect", 23}}));
    EXPECT_TRUE(Logged("The proxy server is using a password and has refused our connection"));
}

TEST_F(RelayProxyTest, WithoutAProxyHostNothingIsContacted)
{
    NetworkManager& client = MakeManager();
    client.SetUseProxy(true);
    // With the proxy on and no address set, the call fails at once instead of falling back to a
    // direct connection.
    EXPECT_EQ(client.Connect("127.0.0.1", 9, ""), -2);
    EXPECT_TRUE(Logged("Cannot resolve proxy address"));
    EXPECT_EQ(client.GetPeer().NumberOfConnections(), 0);

    NetworkManager& server = MakeManager();
    server.SetUseProxy(true);
    EXPECT_FALSE(server.InitializeServer(8, 0, "127.0.0.1"));
    EXPECT_FALSE(server.IsServer());
}

TEST_F(RelayProxyTest, TheProxysReplyTellsScriptsWhetherItGaveAPort)
{
    struct Case
    {
        uint16_t port;
        bool fromProxy;
        std::vector<HeardNetworkMessage> heard;
        uint16_t relayPort;
    };
    // Port 0 means that the proxy had none to give: scripts hear -1 and the relay port stays 0. A
    // real port gives -2 and is stored. The same reply from another address has no effect.
    const Case cases[] = {
        {0, true, {{"OnServerInitialized", -1}}, 0},
        {40500, true, {{"OnServerInitialized", -2}}, 40500},
        {40500, false, {}, 0},
    };
    for (const Case& c : cases)
    {
        Heard().clear();
        NetworkManager& server = Server(m_Proxy, true);
        BitStream reply;
        reply.WriteUInt8(kProxyServerInit);
        reply.WriteRawUInt32(2);
        reply.WriteRawUInt16(c.port);
        Deliver(server, Packet(c.fromProxy ? m_Proxy : m_Client, reply));
        EXPECT_EQ(Heard(), c.heard) << c.port;
        EXPECT_EQ(server.GetRelayPort(), c.relayPort) << c.port;
    }
    EXPECT_TRUE(Logged("Failed to initialize relay service from proxy server. No available ports reported."));
}

// Anyone but the proxy in use could otherwise add players for any address and become the proxy.
TEST_F(RelayProxyTest, RelayedMessagesAreTakenOnlyWithTheProxyOnAndFromIt)
{
    struct Case
    {
        bool useProxy;
        bool fromProxy;
        int32_t players;
    };
    // Both conditions must hold. With the proxy off even its own packet adds no player, and with
    // it on a packet from the client's address adds none either.
    for (const Case& c : {Case {false, true, 0}, Case {true, false, 0}, Case {true, true, 1}})
    {
        NetworkManager& server = Server(m_Proxy, c.useProxy);
        Deliver(server, Packet(c.fromProxy ? m_Proxy : m_Client, RelayedInitRequest(m_Client)));
        EXPECT_EQ(server.GetConnectionCount(), c.players) << c.useProxy << c.fromProxy;
        // A refused sender must not have replaced the configured proxy.
        EXPECT_EQ(server.GetProxyAddress(), m_Proxy);
        if (c.players == 1)
        {
            EXPECT_TRUE(server.GetPlayerList()[0].relayed);
            EXPECT_EQ(server.GetPlayerList()[0].address, m_Client);
        }
    }
    EXPECT_TRUE(Logged("Relayed message from 10.0.0.5:5123 ignored"));
}

TEST_F(RelayProxyTest, ARelayedClientIsInitialisedOnce)
{
    NetworkManager& server = Server(m_Proxy, true);
    Deliver(server, Packet(m_Proxy, RelayedInitRequest(m_Client)));
    // The same address a second time must not add a second player.
    Deliver(server, Packet(m_Proxy, RelayedInitRequest(m_Client)));
    EXPECT_EQ(server.GetConnectionCount(), 1);
    EXPECT_TRUE(Logged("Client init request from 10.0.0.5:5123 ignored: that client is initialised already"));
    // Same port but another IP: clients are told apart by the whole address, so this one is new
    // and gets index 2.
    const NetworkAddress other = NetworkAddress::FromHostOrder(0x0A000006, 5123);
    Deliver(server, Packet(m_Proxy, RelayedInitRequest(other)));
    ASSERT_EQ(server.GetConnectionCount(), 2);
    EXPECT_EQ(server.GetPlayerList()[1].playerIndex, 2);
}

TEST_F(RelayProxyTest, RelayedMessagesAreReadFromByteSeven)
{
    NetworkManager& server = Server(m_Proxy, true);
    Deliver(server, Packet(m_Proxy, RelayedInitRequest(m_Client)));
    ASSERT_EQ(server.GetConnectionCount(), 1);
    EXPECT_TRUE(Logged("Proxy version 2"));
    EXPECT_TRUE(Logged("Network protocol version 1 connected"));

    // The inner message is itself timestamped: its marker is at byte 7, the time in 8 to 15 and
    // the real id at 16. The log has to name 200, not the marker.
    BitStream unknown = Wrapped(m_Client, transport::kIdTimestamp);
    unknown.WriteRawUInt64(0);
    unknown.WriteUInt8(200);
    Deliver(server, Packet(m_Proxy, unknown));
    EXPECT_TRUE(Logged("Unhandled relayed message 200 from 127.0.0.1:40001"));

    BitStream state = Wrapped(m_Client, kStateUpdate);
    NetworkViewID::FromAllocatedID(7).Write(state);
    Deliver(server, Packet(m_Proxy, state));
    EXPECT_TRUE(Logged("State update from client 10.0.0.5:5123, through proxy"));
    EXPECT_TRUE(Logged("Received state update for view id' AllocatedID: 7' but the NetworkView doesn't exist"));

    // One byte ends before the address, five end inside it and seven end just before the inner id;
    // eight is the shortest length that has one.
    for (size_t length : {1u, 5u, 7u})
    {
        // Cleared in each round, so the line from a previous length cannot satisfy the check.
        LogEntries().clear();
        BitStream truncated;
        // The temporary stream lives until the end of this statement, so its data pointer is valid
        // while the bytes are copied.
        truncated.WriteBytes(RelayedInitRequest(m_Client).GetData(), length);
        Deliver(server, Packet(m_Proxy, truncated));
        EXPECT_TRUE(Logged("Malformed relayed message from 127.0.0.1:40001")) << length;
    }

    BitStream call = Wrapped(m_Client, transport::kIdRemoteProcedureCall);
    transport::StringCompressor::Instance().EncodeString("Nobody", transport::TransportPeer::kMaxRPCNameLength, call);
    call.WriteInt32(0);
    Deliver(server, Packet(m_Proxy, call));
    EXPECT_TRUE(Logged("Error receiving proxy RPC: RPC 'Nobody' is not registered"));

    BitStream left = Wrapped(m_Client, transport::kIdDisconnectionNotification);
    // The packet comes from the proxy, so the player to remove is found by the address inside it.
    Deliver(server, Packet(m_Proxy, left));
    EXPECT_EQ(server.GetConnectionCount(), 0);
    EXPECT_TRUE(Logged("A proxied client has disconnected from this server. Player ID 1, IP 10.0.0.5:5123"));
}

TEST_F(RelayProxyTest, AClientThatLosesTheProxyKeepsItsState)
{
    RelayProxyDouble proxy(40123);
    NetworkManager& server = BehindProxy(proxy);
    // BehindProxy has set a password, but this proxy was created without one, so server and client
    // both clear theirs.
    server.SetProxyPassword("");
    ASSERT_TRUE(server.InitializeServer(8, 0, "127.0.0.1"));
    ASSERT_TRUE(Run(proxy, {&server}, [&] { return server.GetRelayPort() != 0; }));
    NetworkManager& client = BehindProxy(proxy);
    client.SetProxyPassword("");
    ASSERT_EQ(client.Connect("127.0.0.1", server.GetOwnPort(), ""), 0);
    ASSERT_TRUE(Run(proxy, {&server, &client}, [&] { return client.IsClient(); }));
    Heard().clear();
    proxy.Peer().CloseConnection(client.GetPeer().GetExternalID(proxy.Address()), true);
    ASSERT_TRUE(Run(proxy, {&client}, [&] { return !Heard().empty(); }));
    EXPECT_EQ(Heard(), (std::vector<HeardNetworkMessage> {{"OnDisconnectedFromServer", 19}}));
    // Scripts are told about the loss, but the client keeps its role and its one connection entry.
    EXPECT_TRUE(client.IsClient());
    EXPECT_EQ(client.GetConnectionCount(), 1);
}
