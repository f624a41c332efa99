#include "Platform/NetworkTransport/LightweightDatabaseClient.h"
#include "Platform/NetworkTransport/TransportPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace transport;

namespace
{
// Peers bind here with port 0, so the system picks a free port and the tests depend on no fixed
// one.
const char* kLoopback = "127.0.0.1";

// A copy of a packet's sender and bytes, which outlives the packet itself.
struct Received
{
    NetworkAddress from;
    std::vector<uint8_t> bytes;
};

// Pumps both peers until want holds, at most about two seconds.
bool PumpUntil(TransportPeer& a, TransportPeer& b, std::vector<Received>& atA, std::vector<Received>& atB,
    const std::function<bool()>& want)
{
    // Both queues are drained before want is asked, so a condition that already holds still costs
    // one round of pumping.
    for (int i = 0; i < 2000; ++i)
    {
        // Pointers, because an initializer list holds copies of its elements and the caller's own
        // vectors must be filled.
        for (auto [peer, into] : {std::pair {&a, &atA}, std::pair {&b, &atB}})
        {
            while (TransportPacket* packet = peer->Receive())
            {
                // The bytes are copied out first, as DeallocatePacket destroys the packet that
                // holds them.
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

// The first byte of a packet is its id. Empty packets are passed over before that byte is read.
bool HasId(const std::vector<Received>& packets, uint8_t id)
{
    for (const Received& packet : packets)
        if (!packet.bytes.empty() && packet.bytes[0] == id)
            return true;
    return false;
}

// Pumps both peers for about ms.
void PumpFor(TransportPeer& a, TransportPeer& b, std::vector<Received>& atA, std::vector<Received>& atB, int ms)
{
    // A steady clock, so a change of the system time cannot stretch or cut the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The result is of no interest, as the deadline is the condition. PumpUntil gives up after
    // 2000 rounds, so a wait well above 2000 ms would end early.
    PumpUntil(a, b, atA, atB, [&] { return std::chrono::steady_clock::now() >= end; });
}

// The one-peer form of the pump. Receive runs the timers too, so calling this keeps resends,
// keep-alives and time-outs going even when nothing has arrived.
void Drain(TransportPeer& peer, std::vector<Received>& into)
{
    while (TransportPacket* packet = peer.Receive())
    {
        into.push_back({packet->systemAddress, packet->bytes});
        peer.DeallocatePacket(packet);
    }
}

// Builds a datagram from the kind byte and the raw memory of the fields, in argument order and
// without padding between them. The type of an argument sets its width, which is why callers write
// uint64_t(0) and not 0. A connect request of kind, GUID, nonce, cookie and a one-byte password
// length comes to 1 + 8 + 8 + 8 + 1 = 26 bytes.
template <typename... Fields>
std::vector<uint8_t> Datagram(uint8_t kind, const Fields&... fields)
{
    std::vector<uint8_t> bytes {kind};
    auto append = [&](const auto& field)
    {
        const auto* at = reinterpret_cast<const uint8_t*>(&field);
        bytes.insert(bytes.end(), at, at + sizeof(field));
    };
    (append(fields), ...);
    return bytes;
}

// Reads eight bytes in the machine's own order. A datagram too short for them gives 0 instead of a
// read past its end, so a wrong size shows up as a failed comparison.
uint64_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    uint64_t value = 0;
    if (at + 8 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 8);
    return value;
}

// A connected datagram: kind, token, then a data frame's header and payload when given.
std::vector<uint8_t> DataDatagram(uint64_t token, uint8_t reliability, uint8_t channel, uint32_t number,
    uint32_t order, const std::vector<uint8_t>& payload)
{
    // The header takes 1 + 8 + 1 + 1 + 4 + 4 = 19 bytes before the payload. The receiving peer
    // takes the token out again, which leaves its reliability layer an 11-byte header.
    std::vector<uint8_t> bytes = Datagram(0xC5, token, reliability, channel, number, order);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A system that speaks the transport's datagrams by hand from a socket of its own on 127.0.0.1,
// while the peer it talks to is pumped.
class HandPeer
{
public:
    HandPeer(TransportPeer& other, std::vector<Received>& atOther) : m_Other(other), m_AtOther(atOther)
    {
        // Non-blocking, because one thread both waits on this socket and pumps the other peer. A
        // blocking read would stop the peer that has to answer.
        m_Socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(local);
        // The port in local is still 0, so the system chooses one, and getsockname then tells
        // which.
        bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &size);
        m_Port = ntohs(local.sin_port);
    }
    ~HandPeer() { close(m_Socket); }

    uint16_t Port() const { return m_Port; }
    NetworkAddress Address() const { return NetworkAddress::FromHostOrder(INADDR_LOOPBACK, m_Port); }
    // Sends to the port the other peer is bound to. The datagram stays in that peer's socket until
    // something pumps it.
    void Send(const std::vector<uint8_t>& datagram)
    {
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(m_Other.GetInternalID().port);
        sendto(m_Socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }
    // The next datagram of one of those kinds (others are skipped), pumping the other peer; empty
    // after about two seconds.
    std::vector<uint8_t> Next(std::initializer_list<uint8_t> kinds)
    {
        // Larger than a UDP datagram can be, so none is cut off.
        std::vector<uint8_t> buffer(65536);
        for (int i = 0; i < 2000; ++i)
        {
            Drain(m_Other, m_AtOther);
            const ssize_t received = recv(m_Socket, buffer.data(), buffer.size(), 0);
            // The size is tested first, so buffer[0] is a byte of this datagram and not one left
            // from an earlier read.
            if (received > 0 && std::find(kinds.begin(), kinds.end(), buffer[0]) != kinds.end())
                return std::vector<uint8_t>(buffer.begin(), buffer.begin() + received);
            // Sleeps only when nothing was waiting. After a skipped datagram the next one is tried
            // at once.
            if (received <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return {};
    }
    // Pumps the other peer until want holds, at most about two seconds.
    bool PumpUntil(const std::function<bool()>& want)
    {
        // Unlike the free function, this asks want before the first pump.
        for (int i = 0; i < 2000 && !want(); ++i)
        {
            Drain(m_Other, m_AtOther);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that what the last round brought in still counts.
        return want();
    }

    // Connects to the other peer as its client: the request, the challenge answered, the
    // acceptance. The connection's token, or 0.
    uint64_t Connect(uint64_t guid, uint64_t nonce)
    {
        // A first request has no cookie to show, so it carries 0 and is answered with a challenge.
        Send(Datagram(0xC1, guid, nonce, uint64_t(0), uint8_t(0)));
        const std::vector<uint8_t> challenge = Next({0xC9});
        // A challenge is 17 bytes, with the nonce at 1 and the cookie at 9.
        if (challenge.size() != 17 || Word(challenge, 1) != nonce)
            return 0;
        // GUID and nonce must be those of the first request, because the acceptor checks the
        // cookie against both and against the sender's address.
        Send(Datagram(0xC1, guid, nonce, Word(challenge, 9), uint8_t(0)));
        const std::vector<uint8_t> accept = Next({0xC2});
        // An acceptance is 31 bytes, with the nonce at 1, the acceptor's GUID at 9, the token at
        // 17 and the address and port it saw from 25 on.
        return accept.size() == 31 && Word(accept, 1) == nonce ? Word(accept, 17) : 0;
    }

private:
    // Both references belong to the test and must outlive this object. What the other peer
    // receives during a wait here ends up in m_AtOther.
    TransportPeer& m_Other;
    std::vector<Received>& m_AtOther;
    int m_Socket = -1;
    uint16_t m_Port = 0;
};

// Gives a test two peers that are already connected, with both lists of received packets empty.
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
        // Both notices are awaited, because the server reports the connection before its
        // acceptance has reached the client.
        ASSERT_TRUE(PumpUntil(server, client, atServer, atClient,
            [&]
            { return HasId(atServer, kIdNewIncomingConnection) && HasId(atClient, kIdConnectionRequestAccepted); }));
        // The notices of the handshake are dropped, so tests can count packets from zero.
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
    // An unassigned address asks for the external address of whichever connection has one. The
    // client's only connection learned it from the acceptance, and without address translation on
    // the loopback it equals the bound address.
    EXPECT_EQ(client.GetExternalID(NetworkAddress::Unassigned()), clientAddress);
    // With false the port is left out of the text.
    EXPECT_EQ(serverAddress.ToString(false), "127.0.0.1");
}

TEST_F(ConnectedPair, DeliversEveryReliabilityAndKeepsOrderedMessagesInOrder)
{
    // All fifty messages are sent before the server is pumped, so they wait in its socket
    // together.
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
    // Fifty ordered messages and one for each of the three other reliabilities make 53.
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return atServer.size() >= 53; }));
    uint8_t expected = 0;
    for (const Received& packet : atServer)
    {
        EXPECT_EQ(packet.from, clientAddress);
        // Order is checked among the messages starting with 200 only. Those starting with 201 may
        // come in between.
        if (packet.bytes[0] == 200)
        {
            EXPECT_EQ(packet.bytes[1], expected++);
        }
    }
    EXPECT_EQ(expected, 50);

    // Nothing goes to an address without a connection.
    const uint8_t message = 200;
    // This is the client's own address, for which it holds no connection.
    EXPECT_FALSE(client.Send(&message, 1, kHighPriority, kReliable, 0, clientAddress, false));
}

TEST_F(ConnectedPair, RemoteProceduresCarryNameParametersAndTimestamp)
{
    // Static, so that the handler can reach them without a capture. They outlive one run of the
    // test and are therefore reset here.
    static std::vector<uint32_t> seen;
    static uint64_t seenTime = 0;
    seen.clear();
    server.RegisterAsRemoteProcedureCall("Echo",
        [](RPCParameters* parameters)
        {
            // Rounds the bit count up to whole bytes: 33 bits take 5.
            BitStream input(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
            uint32_t value = 0;
            input.ReadInt32(value);
            seen.push_back(parameters->numberOfBitsOfData);
            seen.push_back(value);
            seenTime = parameters->remoteTimestamp;
        });
    BitStream parameters;
    parameters.WriteInt32(1234);
    // One bit beyond the integer makes 33 bits, no whole number of bytes, so the test shows that
    // the exact bit count travels.
    parameters.Write1();
    const uint64_t time = 987654321;
    ASSERT_TRUE(client.RPC("Echo", &parameters, kHighPriority, kReliableOrdered, 0, serverAddress, false, &time));
    // Sending succeeds for a name that nobody registered, because names are looked up by the
    // receiver alone.
    ASSERT_TRUE(client.RPC("Nobody", &parameters, kHighPriority, kReliableOrdered, 0, serverAddress, false, nullptr));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return atServer.size() >= 2; }));

    ASSERT_EQ(atServer[0].bytes[0], kIdTimestamp);
    // The timestamp id and its eight bytes come first, so the procedure call's own id is at index
    // 9 and ten bytes are the least to expect.
    ASSERT_GE(atServer[0].bytes.size(), 10u);
    EXPECT_EQ(atServer[0].bytes[9], kIdRemoteProcedureCall);
    // Receive hands a procedure call out like any other packet. The handler runs only when the
    // packet is passed on here, and a null result means it ran.
    EXPECT_EQ(server.HandleRPCPacket(
                  atServer[0].bytes.data(), static_cast<uint32_t>(atServer[0].bytes.size()), clientAddress),
        nullptr);
    EXPECT_EQ(seen, (std::vector<uint32_t> {33, 1234}));
    EXPECT_EQ(seenTime, time);

    EXPECT_EQ(atServer[1].bytes[0], kIdRemoteProcedureCall);
    const char* error = server.HandleRPCPacket(
        atServer[1].bytes.data(), static_cast<uint32_t>(atServer[1].bytes.size()), clientAddress);
    ASSERT_NE(error, nullptr);
    // The text names the missing procedure, so the name was decoded correctly even though no
    // handler was found.
    EXPECT_STREQ(error, "RPC 'Nobody' is not registered");

    // A truncated packet is refused, not read past its end.
    for (size_t cut = 1; cut < atServer[0].bytes.size(); ++cut)
        EXPECT_NE(server.HandleRPCPacket(atServer[0].bytes.data(), static_cast<uint32_t>(cut), clientAddress), nullptr)
            << cut;
}

TEST_F(ConnectedPair, DisconnectionNoticeReachesTheOtherSide)
{
    client.CloseConnection(serverAddress, true);
    // The closing side forgets the connection at once and waits for no answer.
    EXPECT_FALSE(client.IsConnected(serverAddress));
    ASSERT_TRUE(
        PumpUntil(server, client, atServer, atClient, [&] { return HasId(atServer, kIdDisconnectionNotification); }));
    // The server removes the connection in the same step that queues the notice, so once the
    // notice is read the connection is gone.
    EXPECT_FALSE(server.IsConnected(clientAddress));
    EXPECT_EQ(server.NumberOfConnections(), 0);
}

TEST_F(ConnectedPair, GarbageDatagramsAreDroppedAndTheConnectionGoesOn)
{
    // A socket of its own has another port than the client, so none of this comes from a connected
    // address.
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(serverAddress.port);
    to.sin_addr.s_addr = serverAddress.binaryAddress;
    // An empty datagram, kinds with nothing behind them, headers cut short and an unknown kind.
    const std::vector<std::vector<uint8_t>> garbage
        = {{}, {0xC5}, {0xC5, 3, 0, 0}, {0xC1, 1, 2}, {0xC2, 1}, {0xC4}, {0xC6, 1, 2, 3, 4}, {0xFF, 0xFF, 0xFF}};
    for (const auto& datagram : garbage)
        sendto(raw, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    close(raw);

    const uint8_t message[2] = {200, 7};
    ASSERT_TRUE(client.Send(message, 2, kHighPriority, kReliableOrdered, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atServer.empty(); }));
    // Exactly one packet: no garbage datagram came out as a message or a notice.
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
    // Three attempts, 20 ms apart, without the password the server asks for.
    ASSERT_TRUE(client.Connect(kLoopback, server.GetInternalID().port, nullptr, 0, 0, 3, 20));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atClient.empty(); }));
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {kIdInvalidPassword}));
    // A refused request leaves no trace in the server's queue.
    EXPECT_TRUE(atServer.empty());

    // A port nobody answers on: every attempt goes unanswered.
    TransportPeer silent;
    ASSERT_TRUE(silent.Startup(1, 0, kLoopback));
    // The port is read before Shutdown, which resets the bound address. Once closed, it is a port
    // with nobody behind it.
    const uint16_t silentPort = silent.GetInternalID().port;
    silent.Shutdown(0);
    atClient.clear();
    // The first request leaves at once and the second after 10 ms. The attempt is reported as
    // failed when another 10 ms pass without an answer.
    ASSERT_TRUE(client.Connect(kLoopback, silentPort, nullptr, 0, 0, 2, 10));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atClient.empty(); }));
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {kIdConnectionAttemptFailed}));

    // A full server says so.
    TransportPeer first;
    ASSERT_TRUE(first.Startup(1, 0, kLoopback));
    // The password must go first. It is checked before the free slots, so with it still set the
    // refusal would be about the password and not about a full server.
    server.SetIncomingPassword(nullptr, 0);
    std::vector<Received> atFirst;
    ASSERT_TRUE(first.Connect(kLoopback, server.GetInternalID().port, nullptr, 0, 0, 5, 20));
    ASSERT_TRUE(PumpUntil(server, first, atServer, atFirst, [&] { return !atFirst.empty(); }));
    EXPECT_EQ(atFirst[0].bytes, (std::vector<uint8_t> {kIdConnectionRequestAccepted}));
    atClient.clear();
    // The one slot is now held by first. The client's earlier refused attempt was removed, so this
    // call starts a new one to the same address.
    ASSERT_TRUE(client.Connect(kLoopback, server.GetInternalID().port, nullptr, 0, 0, 3, 20));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return !atClient.empty(); }));
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {kIdNoFreeIncomingConnections}));

    // Text that does not parse is refused by the call itself, with no attempt started and no
    // notice to wait for.
    EXPECT_FALSE(client.Connect("not an address", 1, nullptr, 0));
}

TEST_F(ConnectedPair, DatabaseClientSendsOnlyWhileAttached)
{
    const uint8_t header[3] = {2, 0, 0};
    LightweightDatabaseClient database;
    EXPECT_FALSE(database.QueryTable(header, "games", "", serverAddress, false));
    // The requests travel over the attached peer's connection, so the client must be connected to
    // the server already.
    database.Attach(client);
    ASSERT_TRUE(database.QueryTable(header, "games", "", serverAddress, false));
    ASSERT_TRUE(database.RemoveRow(header, "games", "", 42, serverAddress, false));
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return atServer.size() >= 2; }));
    BitStream query;
    DatabaseRequests::WriteQuery(query, header, "games", "");
    // The expected bytes come from the same request writer, so the packet must match it byte for
    // byte.
    EXPECT_EQ(atServer[0].bytes, std::vector<uint8_t>(query.GetData(), query.GetData() + query.GetNumberOfBytesUsed()));
    EXPECT_EQ(atServer[1].bytes[0], kIdDatabaseRemoveRow);
    database.Detach();
    // The client is still connected, so it is the detaching alone that makes this fail.
    EXPECT_FALSE(database.RemoveRow(header, "games", "", 42, serverAddress, false));
}

TEST(NetworkAddress, HostNamesResolveThroughTheSystemResolver)
{
    NetworkAddress address;
    // Relies on the system mapping localhost to the IPv4 loopback address.
    ASSERT_TRUE(NetworkAddress::FromHostName("localhost", 23466, address));
    EXPECT_EQ(address.ToString(), "127.0.0.1:23466");
    EXPECT_FALSE(NetworkAddress::FromHostName("", 23466, address));
}

TEST(TransportPeer, ConnectRequestsTakeNoSlotUntilTheirChallengeIsAnsweredAndSilentConnectionsTimeOut)
{
    TransportPeer server;
    ASSERT_TRUE(server.Startup(2, 0, kLoopback));
    // A short time-out, so that the loss of a silent connection falls within the two seconds a
    // pump may last.
    server.SetTimeoutTime(500);
    std::vector<Received> atServer;
    // More silent requests than slots, each from an address of its own: challenged, none kept,
    // a guessed cookie no better than none.
    for (uint64_t i = 1; i <= 4; ++i)
    {
        // Made anew in each round, which gives each request a socket and port of its own.
        HandPeer silent(server, atServer);
        silent.Send(Datagram(0xC1, i, 100 + i, uint64_t(0), uint8_t(0)));
        const std::vector<uint8_t> challenge = silent.Next({0xC9});
        ASSERT_EQ(challenge.size(), 17u);
        EXPECT_EQ(Word(challenge, 1), 100 + i);
        // Flipping one bit gives a cookie sure to differ from the real one. The server answers it
        // with another challenge, not with an acceptance or a refusal.
        silent.Send(Datagram(0xC1, i, 100 + i, Word(challenge, 9) ^ 1, uint8_t(0)));
        EXPECT_EQ(silent.Next({0xC9}).size(), 17u);
    }
    EXPECT_EQ(server.NumberOfConnections(), 0);
    EXPECT_TRUE(atServer.empty());

    // A client that answers is given a slot.
    TransportPeer client;
    ASSERT_TRUE(client.Startup(1, 0, kLoopback));
    client.SetTimeoutTime(500);
    std::vector<Received> atClient;
    ASSERT_TRUE(client.Connect(kLoopback, server.GetInternalID().port, nullptr, 0));
    ASSERT_TRUE(PumpUntil(
        server, client, atServer, atClient, [&] { return HasId(atClient, kIdConnectionRequestAccepted); }));
    HandPeer quiet(server, atServer);
    ASSERT_NE(quiet.Connect(5, 6), 0u);
    // Both slots are taken, one by a real peer and one by a socket that will stay silent.
    EXPECT_EQ(server.NumberOfConnections(), 2);

    // Both fall idle: the one that sends nothing is lost at the time-out; the client, whose peer
    // sends keep-alives, stays.
    atServer.clear();
    ASSERT_TRUE(PumpUntil(server, client, atServer, atClient, [&] { return HasId(atServer, kIdConnectionLost); }));
    // The loss is the latest entry, and it must name the silent socket and not the client.
    EXPECT_EQ(atServer.back().from, quiet.Address());
    // More than twice the time-out of 500 ms, so a client without keep-alives would have been lost
    // by now.
    PumpFor(server, client, atServer, atClient, 1200);
    EXPECT_EQ(server.NumberOfConnections(), 1);
    EXPECT_TRUE(client.IsConnected(server.GetInternalID()));
    EXPECT_FALSE(HasId(atClient, kIdConnectionLost));
}

TEST(TransportPeer, DatagramsWithoutTheConnectionsTokenAreDropped)
{
    // The far side is played by hand, so that it can send from the address the client knows.
    TransportPeer client;
    ASSERT_TRUE(client.Startup(1, 0, kLoopback));
    std::vector<Received> atClient;
    HandPeer server(client, atClient);
    ASSERT_TRUE(client.Connect(kLoopback, server.Port(), nullptr, 0));
    std::vector<uint8_t> request = server.Next({0xC1});
    // 26 bytes is a request with an empty password.
    ASSERT_EQ(request.size(), 26u);
    const uint64_t nonce = Word(request, 9);
    // The client has seen no challenge yet, so its cookie is 0.
    EXPECT_EQ(Word(request, 17), 0u);

    // Answers without the attempt's nonce are not taken.
    const uint64_t guid = 77;
    const uint64_t token = 0x70CE70CE70CE70CEull;
    // In network byte order, as an acceptance carries the address. The port that follows it is in
    // host order.
    const uint32_t seen = htonl(INADDR_LOOPBACK);
    // The refusal would end the attempt and the acceptance after it would complete it, if either
    // were taken.
    server.Send(Datagram(0xC3, nonce + 1, uint8_t(kIdNoFreeIncomingConnections)));
    server.Send(Datagram(0xC2, nonce + 1, guid, token, seen, client.GetInternalID().port));
    // The right nonce, so the client takes this challenge and repeats its request with 1234 as the
    // cookie.
    server.Send(Datagram(0xC9, nonce, uint64_t(1234)));
    request = server.Next({0xC1});
    EXPECT_EQ(Word(request, 9), nonce);
    EXPECT_EQ(Word(request, 17), 1234u);
    server.Send(Datagram(0xC2, nonce, guid, token, seen, client.GetInternalID().port));
    // The first thing the client reports is the genuine acceptance. The two answers with a wrong
    // nonce produced nothing.
    ASSERT_TRUE(server.PumpUntil([&] { return !atClient.empty(); }));
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {kIdConnectionRequestAccepted}));
    EXPECT_EQ(client.GetGuidFromSystemAddress(server.Address()).g, guid);

    // Forged from the far side's address: the bare disconnect of old, and frames with another token.
    atClient.clear();
    server.Send({0xC4});
    // One bit off the real token is enough for the datagram to be dropped.
    server.Send(Datagram(0xC4, token ^ 1));
    server.Send(DataDatagram(token ^ 1, kUnreliable, 0, 0, 0, {200, 1}));
    server.Send(DataDatagram(token, kUnreliable, 0, 0, 0, {200, 2}));
    // Datagrams between two sockets on the loopback arrive in order: the last one's arrival means
    // the forgeries were handled.
    ASSERT_TRUE(server.PumpUntil([&] { return !atClient.empty(); }));
    ASSERT_EQ(atClient.size(), 1u);
    EXPECT_EQ(atClient[0].bytes, (std::vector<uint8_t> {200, 2}));
    EXPECT_TRUE(client.IsConnected(server.Address()));

    // The same kind of datagram, now with the real token, does end the connection.
    server.Send(Datagram(0xC4, token));
    ASSERT_TRUE(server.PumpUntil([&] { return HasId(atClient, kIdDisconnectionNotification); }));
    EXPECT_FALSE(client.IsConnected(server.Address()));
}

TEST(TransportPeer, APeerThatOverflowsItsHeldBudgetLosesItsConnection)
{
    TransportPeer server;
    ASSERT_TRUE(server.Startup(2, 0, kLoopback));
    std::vector<Received> atServer;
    HandPeer hostile(server, atServer);
    const uint64_t token = hostile.Connect(1, 2);
    ASSERT_NE(token, 0u);
    // Every channel's first frame withheld, the later ones as large as a message may be.
    const std::vector<uint8_t> payload(TransportPeer::kMaxMessageSize, 200);
    uint32_t number = 0;
    // One byte to start with, so the loop conditions can read answer[0] before an answer has come.
    std::vector<uint8_t> answer {0};
    for (uint8_t channel = 0; channel < kOrderingChannelCount && answer[0] != 0xC4; ++channel)
    {
        // Order 0 is left out, so the server cannot deliver the later frames of the channel and
        // has to hold them.
        for (uint32_t order = 1; order < 8 && answer[0] != 0xC4; ++order)
        {
            // Each frame waits for its answer: the socket's buffer holds only a few of them.
            hostile.Send(DataDatagram(token, kReliableOrdered, channel, number++, order, payload));
            // An acknowledgement means the frame was taken, a disconnect that the budget is
            // exceeded.
            answer = hostile.Next({0xC6, 0xC4});
            // Stops the test on silence, before the loop conditions read the first byte of an
            // empty answer.
            ASSERT_FALSE(answer.empty());
        }
    }
    EXPECT_EQ(answer[0], 0xC4);
    EXPECT_EQ(Word(answer, 1), token);
    // Without a limit the loops would send seven frames on each channel. The cut must come long
    // before that.
    EXPECT_LT(number, 20u);
    hostile.PumpUntil([&] { return HasId(atServer, kIdConnectionLost); });
    EXPECT_TRUE(HasId(atServer, kIdConnectionLost));
    EXPECT_EQ(server.NumberOfConnections(), 0);
}
