#include "Platform/NetworkTransport/LightweightDatabaseClient.h"
#include "Platform/NetworkTransport/TransportPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

using namespace transport;

namespace
{
const char* kLoopback = "127.0.0.1";

struct Received
{
    NetworkAddress from;
    std::vector<uint8_t> bytes;
};

// Pumps both peers until want holds, at most about two seconds.
bool PumpUntil(TransportPeer& a, TransportPeer& b, std::vector<Received>& atA, std::vector<Received>& atB,
    const std::function<bool()>& want)
{
    for (int i = 0; i < 2000; ++i)
    {
        for (auto [peer, into] : {std::pair {&a, &atA}, std::pair {&b, &atB}})
        {
            while (TransportPacket* packet = peer->Receive())
            {
                into->push_back({packet->systemAddress, packet->bytes});
                peer->DeallocatePacket(packet);
            }
        }
        if (want())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool HasId(const std::vector<Received>& packets, uint8_t id)
{
    for (const Received& packet : packets)
        if (!packet.bytes.empty() && packet.bytes[0] == id)
            return true;
    return false;
}

struct ConnectedPair : ::testing::Test
{
    TransportPeer server;
    TransportPeer client;
    std::vector<Received> atServer;
    std::vector<Received> atClient;
    NetworkAddress serverAddress;
    NetworkAddress clientAddress;

    void SetUp() override
    {
        ASSERT_TRUE(server.Startup(4, 0, kLoopback));
        ASSERT_TRUE(client.Startup(1, 0, kLoopback));
        serverAddress = server.GetInternalID();
        clientAddress = client.GetInternalID();
        ASSERT_NE(serverAddress.port, 0);
        ASSERT_TRUE(client.Connect(kLoopback, serverAddress.port, nullptr, 0));
        ASSERT_TRUE(PumpUntil(server, client, atServer, atClient,
            [&]
            { return HasId(atServer, kIdNewIncomingConnection) && HasId(atClient, kIdConnectionRequestAccepted); }));
        atServer.clear();
        atClient.clear();
    }
};
} // namespace

TEST_F(ConnectedPair, ConnectsBothWaysAndKnowsGuidsAndAddresses)
{
    EXPECT_TRUE(client.IsConnected(serverAddress));
    EXPECT_TRUE(server.IsConnected(clientAddress));
    EXPECT_EQ(client.GetGuidFromSystemAddress(serverAddress), server.GetMyGUID());
    EXPECT_EQ(server.GetGuidFromSystemAddress(clientAddress), client.GetMyGUID());
    EXPECT_NE(client.GetMyGUID(), server.GetMyGUID());
    EXPECT_EQ(client.GetExternalID(NetworkAddress::Unassigned()), clientAddress);
    EXPECT_EQ(serverAddress.ToString(false), "127.0.0.1");
}

TEST_F(ConnectedPair, DeliversEveryReliabilityAndKeepsOrderedMessagesInOrder)
{
    for (uint8_t i = 0; i < 50; ++i)
    {
        const uint8_t message[2] = {200, i};
        ASSERT_TRUE(client.Send(message, 2, kHighPriority, kReliableOrdered, 0, serverAddress, false));
    }
    for (uint8_t reliability : {kUnreliable, kUnreliableSequenced, kReliable})
    {
        const uint8_t message[2] = {201, reliability};
        ASSERT_TRUE(client.Send(
            message, 2, kHighPriority, static_cast<TransportReliability>(reliability), 0, serverAddress, false));
    }
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return atServer.size() >= 53; }));
    uint8_t expected = 0;
    for (const Received& packet : atServer)
    {
        EXPECT_EQ(packet.from, clientAddress);
        if (packet.bytes[0] == 200)
        {
            EXPECT_EQ(packet.bytes[1], expected++);
        }
    }
    EXPECT_EQ(expected, 50);

    // Nothing goes to an address without a connection.
    const uint8_t message = 200;
    EXPECT_FALSE(client.Send(&message, 1, kHighPriority, kReliable, 0, clientAddress, false));
}

TEST_F(ConnectedPair, RemoteProceduresCarryNameParametersAndTimestamp)
{
    static std::vector<uint32_t> seen;
    static uint64_t seenTime = 0;
    seen.clear();
    server.RegisterAsRemoteProcedureCall("Echo",
        [](RPCParameters* parameters)
        {
            BitStream input(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
            uint32_t value = 0;
            input.ReadInt32(value);
            seen.push_back(parameters->numberOfBitsOfData);
            seen.push_back(value);
            seenTime = parameters->remoteTimestamp;
        });
    BitStream parameters;
    parameters.WriteInt32(1234);
    parameters.Write1();
    const uint64_t time = 987654321;
    ASSERT_TRUE(client.RPC("Echo", &parameters, kHighPriority, kReliableOrdered, 0, serverAddress, false, &time));
    ASSERT_TRUE(client.RPC("Nobody", &parameters, kHighPriority, kReliableOrdered, 0, serverAddress, false, nullptr));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return atServer.size() >= 2; }));

    ASSERT_EQ(atServer[0].bytes[0], kIdTimestamp);
    ASSERT_GE(atServer[0].bytes.size(), 10u);
    EXPECT_EQ(atServer[0].bytes[9], kIdRemoteProcedureCall);
    EXPECT_EQ(server.HandleRPCPacket(
                  atServer[0].bytes.data(), static_cast<uint32_t>(atServer[0].bytes.size()), clientAddress),
        nullptr);
    EXPECT_EQ(seen, (std::vector<uint32_t> {33, 1234}));
    EXPECT_EQ(seenTime, time);

    EXPECT_EQ(atServer[1].bytes[0], kIdRemoteProcedureCall);
    const char* error = server.HandleRPCPacket(
        atServer[1].bytes.data(), static_cast<uint32_t>(atServer[1].bytes.size()), clientAddress);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "RPC 'Nobody' is not registered");

    // A truncated packet is refused, not read past its end.
    for (size_t cut = 1; cut < atServer[0].bytes.size(); ++cut)
        EXPECT_NE(server.HandleRPCPacket(atServer[0].bytes.data(), static_cast<uint32_t>(cut), clientAddress), nullptr)
            << cut;
}

TEST_F(ConnectedPair, DisconnectionNoticeReachesTheOtherSide)
{
    client.CloseConnection(serverAddress, true);
    EXPECT_FALSE(client.IsConnected(serverAddress));
    ASSERT_TRUE(
        PumpUntil(server, client, atServer, atClient, [&] { return HasId(atServer, kIdDisconnectionNotification); }));
    EXPECT_FALSE(server.IsConnected(clientAddress));
    EXPECT_EQ(server.NumberOfConnections(), 0);
}

TEST_F(ConnectedPair, GarbageDatagramsAreDroppedAndTheConnectionGoesOn)
{
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(serverAddress.port);
    to.sin_addr.s_addr = serverAddress.binaryAddress;
    const std::vector<std::vector<uint8_t>> garbage
        = {{}, {0xC5}, {0xC5, 3, 0, 0}, {0xC1, 1, 2}, {0xC2, 1}, {0xC4}, {0xC6, 1, 2, 3, 4}, {0xFF, 0xFF, 0xFF}};
    for (const auto& datagram : garbage)
        sendto(raw, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    close(raw);

    const uint8_t message[2] = {200, 7};
    ASSERT_TRUE(client.Send(message, 2, kHighPriority, kReliableOrdered, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atServer.empty(); }));
    ASSERT_EQ(atServer.size(), 1u);
    EXPECT_EQ(atServer[0].bytes, (std::vector<uint8_t> {200, 7}));
    EXPECT_EQ(server.NumberOfConnections(), 1);
}

TEST(TransportPeer, RefusalsAndFailedAttemptsArriveAsNotices)
{
    TransportPeer server;
    TransportPeer client;
    ASSERT_TRUE(server.Startup(1, 0, kLoopback));
    ASSERT_TRUE(client.Startup(2, 0, kLoopback));
    const uint8_t password[] = {'p', 'w'};
    server.SetIncomingPassword(password, 2);
    std::vector<Received> atServer;
    std::vector<Received> atClient;
    ASSERT_TRUE(client.Connect(kLoopback, server.GetInternalID().port, nullptr, 0, 0, 3, 20));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atClient.empty(); }));
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {kIdInvalidPassword}));
    EXPECT_TRUE(atServer.empty());

    // A port nobody answers on: every attempt goes unanswered.
    TransportPeer silent;
    ASSERT_TRUE(silent.Startup(1, 0, kLoopback));
    const uint16_t silentPort = silent.GetInternalID().port;
    silent.Shutdown(0);
    atClient.clear();
    ASSERT_TRUE(client.Connect(kLoopback, silentPort, nullptr, 0, 0, 2, 10));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atClient.empty(); }));
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {kIdConnectionAttemptFailed}));

    // A full server says so.
    TransportPeer first;
    ASSERT_TRUE(first.Startup(1, 0, kLoopback));
    server.SetIncomingPassword(nullptr, 0);
    std::vector<Received> atFirst;
    ASSERT_TRUE(first.Connect(kLoopback, server.GetInternalID().port, nullptr, 0, 0, 5, 20));
    ASSERT_TRUE(PumpUntil(server, first, atServer, atFirst, [&] { return !atFirst.empty(); }));
    EXPECT_EQ(atFirst[0].bytes, (std::vector<uint8_t> {kIdConnectionRequestAccepted}));
    atClient.clear();
    ASSERT_TRUE(client.Connect(kLoopback, server.GetInternalID().port, nullptr, 0, 0, 3, 20));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atClient.empty(); }));
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {kIdNoFreeIncomingConnections}));

    EXPECT_FALSE(client.Connect("not an address", 1, nullptr, 0));
}

TEST_F(ConnectedPair, DatabaseClientSendsOnlyWhileAttached)
{
    const uint8_t header[3] = {2, 0, 0};
    LightweightDatabaseClient database;
    EXPECT_FALSE(database.QueryTable(header, "games", "", serverAddress, false));
    database.Attach(client);
    ASSERT_TRUE(database.QueryTable(header, "games", "", serverAddress, false));
    ASSERT_TRUE(database.RemoveRow(header, "games", "", 42, serverAddress, false));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return atServer.size() >= 2; }));
    BitStream query;
    DatabaseRequests::WriteQuery(query, header, "games", "");
    EXPECT_EQ(atServer[0].bytes, std::vector<uint8_t>(query.GetData(), query.GetData() + query.GetNumberOfBytesUsed()));
    EXPECT_EQ(atServer[1].bytes[0], kIdDatabaseRemoveRow);
    database.Detach();
    EXPECT_FALSE(database.RemoveRow(header, "games", "", 42, serverAddress, false));
}

TEST(NetworkAddress, HostNamesResolveThroughTheSystemResolver)
{
    NetworkAddress address;
    ASSERT_TRUE(NetworkAddress::FromHostName("localhost", 23466, address));
    EXPECT_EQ(address.ToString(), "127.0.0.1:23466");
    EXPECT_FALSE(NetworkAddress::FromHostName("", 23466, address));
}
