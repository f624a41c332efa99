#include "Runtime/LegacyNetwork/ConnectionTester.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/ServiceDoubles.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/InputManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

using transport::BitStream;
using transport::NetworkAddress;
using transport::TransportPacket;

namespace
{
class ConnectionTesterTest : public NetworkTest
{
protected:
    // Uses EXPECT because a gtest ASSERT can only return from a void function. A test that needs
    // another service address replaces it before TestConnection.
    NetworkManager& Game(ServiceDouble& service)
    {
        NetworkManager& game = MakeManager();
        game.SetDebugLevel(2);
        EXPECT_TRUE(game.InitializeServer(8, 0, "127.0.0.1"));
        game.SetConnectionTesterAddress(service.Address());
        return game;
    }

    bool RunUntilStatus(ServiceDouble& service, NetworkManager& game, const std::function<bool(int32_t)>& want)
    {
        return UpdateUntil({&game}, service, [&] { return want(game.GetConnectionTesterStatus()); });
    }

    static void Answer(ServiceDouble& service, const NetworkAddress& to, std::vector<uint8_t> bytes)
    {
        service.Peer().Send(
            bytes.data(), bytes.size(), transport::kHighPriority, transport::kReliableOrdered, 0, to, false);
    }
};
} // namespace

TEST_F(ConnectionTesterTest, NatTypesMapToStatusCodes)
{
    // Pairs of NAT type and expected status. The codes don't follow the order of the types, and a
    // type past 4 ends in -2 with a log line, tried right at the edge with 5 and far off with 200.
    const std::pair<uint8_t, int32_t> cases[] = {{0, 2}, {1, 7}, {2, 8}, {3, 5}, {4, 6}, {5, -2}, {200, -2}};
    for (const auto& [type, status] : cases)
    {
        // Otherwise the entry logged for type 5 would satisfy the check for 200.
        LogEntries().clear();
        ServiceDouble service(
            [type](ServiceDouble& self, const TransportPacket& packet)
            {
                if (packet.data()[0] == transport::kIdNatTypeDetectionRequest)
                    Answer(self, packet.systemAddress, {transport::kIdNatTypeDetectionResult, type});
            });
        NetworkManager& game = Game(service);
        EXPECT_EQ(game.TestConnection(1), -1);
        ASSERT_TRUE(RunUntilStatus(service, game, [](int32_t s) { return s != -1; })) << int(type);
        EXPECT_EQ(game.GetConnectionTesterStatus(), status) << int(type);
        EXPECT_EQ(game.GetConnectionTester()->GetMode(), 0);
        EXPECT_FALSE(game.GetConnectionTester()->IsPeerActive());
        EXPECT_TRUE(Logged("Starting NAT connection test."));
        EXPECT_EQ(Logged("Connection Tester returned invalid NAT type."), status == -2) << int(type);
    }
}

TEST_F(ConnectionTesterTest, TheServiceReachingTheGameGivesTwo)
{
    uint16_t requestedPort = 0;
    ServiceDouble service(
        [&](ServiceDouble& self, const TransportPacket& packet)
        {
            if (packet.data()[0] != kConnectionTestRequest)
                return;
            // The request is one id byte, then the game's port as a raw 32-bit number. The double
            // connects back to that port, and this incoming connection is what turns the status to
            // 2.
            BitStream request(packet.data(), packet.length());
            request.IgnoreBytes(1);
            int32_t port = 0;
            request.ReadRawInt32(port);
            requestedPort = static_cast<uint16_t>(port);
            self.Peer().Connect("127.0.0.1", requestedPort, nullptr, 0);
        });
    NetworkManager& game = Game(service);
    game.TestConnection(2);
    ASSERT_TRUE(RunUntilStatus(service, game, [](int32_t s) { return s != -1; }));
    EXPECT_EQ(game.GetConnectionTesterStatus(), 2);
    EXPECT_EQ(requestedPort, game.GetOwnPort());
    EXPECT_TRUE(Logged("Connection Tester requesting test on external IP and port " + std::to_string(requestedPort)));
    // The service is no player.
    EXPECT_EQ(game.GetConnectionCount(), 0);
}

TEST_F(ConnectionTesterTest, TheServicesAnswersEndTheTestOrNot)
{
    struct Case
    {
        std::vector<uint8_t> answer;
        int32_t status;
        const char* logged;
    };
    // Done without a connection back gives 3. An unknown id is logged and leaves the test running;
    // the expected text stops before the port, which differs between runs.
    const Case cases[] = {
        {{kConnectionTestDone}, 3, nullptr},
        {{200, 1}, -1, "Received invalid message type 200 from connection tester at 127.0.0.1:"},
    };
    for (const Case& c : cases)
    {
        LogEntries().clear();
        bool answered = false;
        ServiceDouble service(
            [&](ServiceDouble& self, const TransportPacket& packet)
            {
                if (packet.data()[0] != kConnectionTestRequest)
                    return;
                Answer(self, packet.systemAddress, c.answer);
                answered = true;
            });
        NetworkManager& game = Game(service);
        game.TestConnection(2);
        // In the second case -1 is also the status before any answer, so answered has to hold as
        // well. It is set on sending, and the loop below gives the message time to arrive and be
        // logged.
        ASSERT_TRUE(RunUntilStatus(service, game, [&](int32_t s) { return s == c.status && answered; }));
        UpdateUntil({&game}, [&] { return c.logged == nullptr || Logged(c.logged); });
        EXPECT_EQ(game.GetConnectionTesterStatus(), c.status);
        EXPECT_EQ(game.GetConnectionTester()->GetMode() > 0, c.status == -1);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(Logged(c.logged));
        }
    }
}

namespace
{
// Passes the tester's datagrams to the service and back, on 127.0.0.1, and notes the reliability
// byte of every data datagram that carries a test request (kind, token, reliability, channel,
// two numbers, then the message).
class DatagramRelay
{
public:
    explicit DatagramRelay(const NetworkAddress& service)
        : m_Socket(OpenLoopbackDatagramSocket(m_Port))
    {
        m_Service.sin_family = AF_INET;
        m_Service.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_Service.sin_port = htons(service.port);
        m_Thread = std::thread([this] { Run(); });
    }

    ~DatagramRelay()
    {
        // The poll timeout makes Run look at m_Stop about every 10 ms. The socket is closed after
        // the join, so the thread can't use a closed descriptor.
        m_Stop = true;
        m_Thread.join();
        close(m_Socket);
    }

    NetworkAddress Address() const { return NetworkAddress::FromHostOrder(0x7F000001u, m_Port); }
    int RequestReliability() const { return m_RequestReliability; }

private:
    // Kind (1) and token (8) put the reliability at byte 9; the 10 bytes from there on bring the
    // message to byte 19.
    static constexpr size_t kMessageOffset = 1 + 8 + 10;

    void Run()
    {
        sockaddr_in tester {};
        uint8_t datagram[2048];
        while (!m_Stop)
        {
            pollfd ready {m_Socket, POLLIN, 0};
            if (poll(&ready, 1, 10) <= 0)
                continue;
            sockaddr_in from {};
            socklen_t length = sizeof(from);
            const ssize_t size
                = recvfrom(m_Socket, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (size <= 0)
                continue;
            // Both ends are on the loopback address, so the port alone tells the service from the
            // tester. The tester's address is learnt from its own datagrams and used for the way
            // back.
            const bool fromService = from.sin_port == m_Service.sin_port;
            if (!fromService)
            {
                tester = from;
                if (size_t(size) > kMessageOffset && datagram[0] == 0xC5
                    && datagram[kMessageOffset] == kConnectionTestRequest)
                    m_RequestReliability = datagram[9];
            }
            const sockaddr_in& to = fromService ? tester : m_Service;
            sendto(m_Socket, datagram, size_t(size), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        }
    }

    // Declared ahead of m_Socket: members are initialised in this order, and a port stored here
    // while the socket is opened would otherwise be reset to 0.
    uint16_t m_Port = 0;
    int m_Socket;
    sockaddr_in m_Service {};
    std::atomic<bool> m_Stop {false};
    // -1 until a request has passed; atomic because the relay thread writes it while the test
    // reads it.
    std::atomic<int> m_RequestReliability {-1};
    std::thread m_Thread;
};
} // namespace

TEST_F(ConnectionTesterTest, TheTestRequestTravelsReliableWithoutOrdering)
{
    ServiceDouble service(nullptr);
    DatagramRelay relay(service.Address());
    NetworkManager& game = Game(service);
    game.SetConnectionTesterAddress(relay.Address());
    game.TestConnection(2);
    // Run notes the reliability before it forwards the datagram, so once the service has the
    // request the value is there.
    ASSERT_TRUE(UpdateUntil({&game}, service, [&] { return service.Find(kConnectionTestRequest) != nullptr; }));
    EXPECT_EQ(relay.RequestReliability(), int(transport::kReliable));
}

TEST_F(ConnectionTesterTest, ATestTimesOutAfterSixtyOneSecondsAndKeepsMinusTwo)
{
    ServiceDouble service(nullptr);
    NetworkManager& game = Game(service);
    game.TestConnection(2);
    ASSERT_TRUE(UpdateUntil({&game}, service, [&] { return service.Find(kConnectionTestRequest) != nullptr; }));
    // 60.5 s leaves the test pending, and 0.5 s more makes the 61 s that end it. The updates 100 s
    // later must neither change the status nor log the timeout again.
    AdvanceClock(60.5);
    Update(game);
    EXPECT_EQ(game.GetConnectionTesterStatus(), -1);
    EXPECT_FALSE(Logged("Timeout during connection test"));
    AdvanceClock(0.5);
    Update(game);
    EXPECT_EQ(game.GetConnectionTesterStatus(), -2);
    EXPECT_TRUE(Logged("Timeout during connection test"));
    AdvanceClock(100.0);
    Update(game);
    Update(game);
    EXPECT_EQ(game.GetConnectionTesterStatus(), -2);
    EXPECT_EQ(std::count(LogEntries().begin(), LogEntries().end(), std::string("Timeout during connection test")), 1);
}

TEST_F(ConnectionTesterTest, WithoutAServiceHostNothingIsContacted)
{
    // Game isn't used, as it would set a service address. The -2 comes without a tester object
    // being made.
    NetworkManager& game = MakeManager();
    EXPECT_EQ(game.TestConnection(1), -2);
    EXPECT_EQ(game.GetConnectionTester(), nullptr);
    EXPECT_EQ(game.GetConnectionTesterStatus(), -2);
}

TEST_F(ConnectionTesterTest, AServiceThatRefusesEndsTheTest)
{
    // A full service: it takes no connection at all.
    ServiceDouble full(nullptr);
    // Restarted with room for no connections. This comes before Game, which takes the address,
    // since port 0 may bind a different port.
    full.Peer().Shutdown(0);
    ASSERT_TRUE(full.Peer().Startup(0, 0, "127.0.0.1"));
    NetworkManager& game = Game(full);
    game.TestConnection(2);
    ASSERT_TRUE(RunUntilStatus(full, game, [](int32_t s) { return s != -1; }));
    EXPECT_EQ(game.GetConnectionTesterStatus(), -2);
    EXPECT_TRUE(Logged("The connection tester is not accepting new connections, test finished."));
}

TEST_F(ConnectionTesterTest, QuittingEndsTheTestAndPunchThrough)
{
    ServiceDouble service(nullptr);
    ServiceDouble facilitator(nullptr);
    NetworkManager& game = Game(service);
    game.TestConnection(1);
    game.SetFacilitatorAddress(facilitator.Address());
    // Both activities are under way before the quit; the asserts keep the checks at the end from
    // passing with nothing to tear down.
    ASSERT_EQ(game.ConnectThroughNat(transport::NetworkGUID {5, 0}, ""), 0);
    ASSERT_NE(game.GetConnectionTester(), nullptr);
    ASSERT_TRUE(game.IsNatPluginAttached());

    auto* input = static_cast<InputManager*>(
        Object::CreateByClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kInputManagerSlot, input);
    input->SetQuitRequested();
    SetGameManager(kNetworkManagerSlot, &game);
    game.ShutdownForQuit();
    SetGameManager(kInputManagerSlot, nullptr);
    DestroyObjectNow(input);

    // A quit leaves -1, not the -2 of a failed test, and puts the facilitator back to no host and
    // port 50005.
    EXPECT_EQ(game.GetConnectionTester(), nullptr);
    EXPECT_EQ(game.GetConnectionTesterStatus(), -1);
    EXPECT_FALSE(game.GetUseNat());
    EXPECT_FALSE(game.IsNatPluginAttached());
    EXPECT_EQ(game.GetFacilitatorAddress(), NetworkAddress::FromHostOrder(0, 50005));
}
