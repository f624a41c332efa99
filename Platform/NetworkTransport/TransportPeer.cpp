/*
 * Carries messages between systems over one non-blocking UDP socket, in connections that each have
 * a reliability layer. Receive drives it: a call reads the waiting datagrams, runs the timers for
 * attempts, resends, keep-alives and time-outs, then hands out the next queued packet, so a peer
 * that is not pumped falls silent. Messages and notices share that queue. The connecting side
 * sends a request, repeats it with the acceptor's cookie and receives a token that the
 * connection's later datagrams carry. Connections live in m_Connections under the remote address,
 * and removing one destroys it, so pointers to it must not be used afterwards.
 */
#include "Platform/NetworkTransport/TransportPeer.h"

#include "Platform/NetworkTransport/ConnectCookie.h"
#include "Platform/NetworkTransport/StringCompressor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace transport
{
namespace
{
// The first byte of a datagram tells its kind. ReliabilityLayer's data and acknowledgement frames
// use the same byte, so a new kind must differ from those as well.
constexpr uint8_t kConnectFrame = 0xC1;
constexpr uint8_t kAcceptFrame = 0xC2;
constexpr uint8_t kRefuseFrame = 0xC3;
constexpr uint8_t kDisconnectFrame = 0xC4;
constexpr uint8_t kPingFrame = 0xC7;
constexpr uint8_t kPongFrame = 0xC8;
constexpr uint8_t kChallengeFrame = 0xC9;
constexpr uint8_t kKeepAliveFrame = 0xCA;
// The length travels in a single byte of the request.
constexpr uint32_t kMaxPasswordLength = 255;
constexpr size_t kTokenSize = 8;
// Kind, GUID, nonce, cookie, password length; then the password.
constexpr size_t kConnectHeaderSize = 26;
// Kind, nonce, cookie.
constexpr size_t kChallengeSize = 17;
// Kind, nonce, GUID, token, the address the acceptor saw.
constexpr size_t kAcceptSize = 31;
// Kind, nonce, reason.
constexpr size_t kRefuseSize = 10;

// Copied with memcpy because the fields start at odd offsets such as 1, 9 and 17. The byte order
// is the machine's own, just as PutBytes writes it.
uint64_t GetUInt64(const uint8_t* at)
{
    uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + length);
}

// binaryAddress is already in network order, while the port is kept in host order and is converted
// here.
sockaddr_in ToSocketAddress(const NetworkAddress& address)
{
    sockaddr_in result {};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address.binaryAddress;
    result.sin_port = htons(address.port);
    return result;
}
} // namespace

// One remote system, either being connected to or connected. Both states take up one of the
// m_MaxConnections slots. An accepted connection starts out connected, because nothing is stored
// for it during the handshake.
struct TransportPeer::Connection
{
    enum State
    {
        kConnecting,
        kConnected,
    };

    NetworkAddress address;
    NetworkGUID guid;
    // This system's own address as the acceptor saw it. HandleAccept fills it in, so only the
    // connecting side has one.
    NetworkAddress externalAddress;
    State state = kConnecting;
    // Kept because repeated requests must carry it again.
    std::string password;
    // Requests the timer may still send, not counting the one Connect sends itself.
    uint32_t attemptsLeft = 0;
    uint32_t intervalMs = 500;
    uint64_t nextAttemptMs = 0;
    // Chosen by the connecting side for its attempt: the acceptor's answers carry it back.
    uint64_t nonce = 0;
    // The acceptor's challenge, sent back with every request of the attempt.
    uint64_t cookie = 0;
    // Chosen by the acceptor; every datagram of the connection carries it, both ways.
    uint64_t token = 0;
    // Renewed by datagrams that carry the token. RunTimers drops the connection when this gets too
    // old.
    uint64_t lastReceivedMs = 0;
    // Renewed by SendConnected, so a keep-alive goes out only after a stretch without other
    // traffic.
    uint64_t lastSentMs = 0;
    ReliabilityLayer reliability;
};

TransportPeer::TransportPeer() : m_Cookie(std::make_unique<ConnectCookie>())
{
    m_GUID.g = ConnectCookie::RandomWord();
    // A random word could happen to be the value that means unassigned, so 1 takes its place.
    if (!m_GUID.IsAssigned())
        m_GUID.g = 1;
}

TransportPeer::~TransportPeer()
{
    Shutdown(0);
}

// Milliseconds of a clock that does not jump when the system time is set. 12 s and 345678901 ns
// give 12345. The values mean nothing on another machine.
uint64_t TransportPeer::GetTime()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

bool TransportPeer::Startup(uint16_t maxConnections, uint16_t port, const std::string& bindAddress)
{
    // A running peer keeps its socket and settings. The arguments of a second call are ignored.
    if (IsActive())
        return true;
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // An empty bind address leaves every interface in place, and text that is no IPv4 address
    // fails before a socket is opened.
    if (!bindAddress.empty() && inet_pton(AF_INET, bindAddress.c_str(), &local.sin_addr) != 1)
        return false;
    // ReadSocket reads until the socket has nothing more, which would hang on a blocking one.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    socklen_t size = sizeof(local);
    // getsockname replaces a requested port of 0 with the one the system chose.
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0)
    {
        close(fd);
        return false;
    }
    // Members are set only after each step has succeeded, so a failed start leaves the peer
    // inactive.
    m_Socket = fd;
    m_MaxConnections = maxConnections;
    m_BoundAddress.binaryAddress = local.sin_addr.s_addr;
    m_BoundAddress.port = ntohs(local.sin_port);
    return true;
}

void TransportPeer::Shutdown(uint32_t blockMs, uint8_t, TransportPriority)
{
    if (!IsActive())
        return;
    for (auto& [address, connection] : m_Connections)
    {
        // Attempts still under way have no token to send a disconnect with, so they end silently.
        if (connection->state == Connection::kConnected)
            SendConnected(*connection, &kDisconnectFrame, 1);
    }
    // Datagrams leave at once; the wait gives a peer on the same machine time to read them.
    if (blockMs > 0 && !m_Connections.empty())
    {
        // Split into seconds and nanoseconds: 1500 ms become 1 s and 500000000 ns.
        timespec pause {static_cast<time_t>(blockMs / 1000), static_cast<long>(blockMs % 1000) * 1000000L};
        nanosleep(&pause, nullptr);
    }
    close(m_Socket);
    m_Socket = -1;
    m_Connections.clear();
    // Queued packets that were not received are lost here. Those already handed out belong to the
    // caller and stay valid. Plug-ins, handlers and the password are kept for a later Startup.
    m_Received.clear();
    m_BoundAddress = NetworkAddress::Unassigned();
}

bool TransportPeer::Connect(const std::string& host, uint16_t port, const uint8_t* password, uint32_t passwordLength,
    uint32_t, uint32_t attempts, uint32_t intervalMs)
{
    NetworkAddress address;
    // Zero attempts must be refused here, because attempts - 1 below would wrap around to a huge
    // count.
    if (!IsActive() || attempts == 0 || passwordLength > kMaxPasswordLength
        || !NetworkAddress::FromString(host, port, address))
        return false;
    if (Connection* existing = FindConnection(address))
    {
        // A second call for a connected system starts nothing and only queues a notice. For an
        // attempt under way it returns true and that attempt goes on with its own settings.
        if (existing->state == Connection::kConnected)
            DeliverNotice(address, existing->guid, kIdAlreadyConnected);
        return true;
    }
    // Attempts count as connections here, so a peer limited to one cannot try two systems at once.
    if (NumberOfConnections() >= m_MaxConnections)
        return false;
    auto connection = std::make_unique<Connection>();
    connection->address = address;
    // A null password counts as empty, whatever length came with it.
    connection->password.assign(reinterpret_cast<const char*>(password), password ? passwordLength : 0);
    connection->nonce = ConnectCookie::RandomWord();
    // The first request goes out below. Three attempts at 20 ms mean requests at about 0, 20 and
    // 40 ms and the failure notice at 60.
    connection->attemptsLeft = attempts - 1;
    connection->intervalMs = intervalMs;
    connection->nextAttemptMs = GetTime() + intervalMs;
    SendConnectRequest(*connection);
    m_Connections[address] = std::move(connection);
    return true;
}

// Used for the first request, for the answer to a challenge and for the timer's repeats. The
// cookie is 0 until HandleChallenge has stored one.
void TransportPeer::SendConnectRequest(const Connection& connection)
{
    std::vector<uint8_t> frame {kConnectFrame};
    PutBytes(frame, &m_GUID.g, 8);
    PutBytes(frame, &connection.nonce, 8);
    PutBytes(frame, &connection.cookie, 8);
    // Fits in the byte because Connect refuses passwords longer than 255.
    frame.push_back(static_cast<uint8_t>(connection.password.size()));
    PutBytes(frame, connection.password.data(), connection.password.size());
    SendDatagram(connection.address, frame.data(), frame.size());
}

void TransportPeer::CloseConnection(const NetworkAddress& address, bool sendNotification, uint8_t, TransportPriority)
{
    Connection* connection = FindConnection(address);
    if (!connection)
        return;
    // A disconnect needs the connection's token, which an attempt does not have yet.
    if (sendNotification && connection->state == Connection::kConnected)
        SendConnected(*connection, &kDisconnectFrame, 1);
    // The local side gets no notice. Packets from this system that are already queued can still be
    // received.
    RemoveConnection(address);
}

bool TransportPeer::IsConnected(const NetworkAddress& address, bool includeInProgress, bool) const
{
    const Connection* connection = FindConnection(address);
    // An attempt under way counts only when the caller asks for it.
    return connection && (connection->state == Connection::kConnected || includeInProgress);
}

uint16_t TransportPeer::NumberOfConnections() const
{
    // Includes attempts under way, so this is the number of slots taken.
    return static_cast<uint16_t>(m_Connections.size());
}

bool TransportPeer::Send(const BitStream& stream, TransportPriority priority, TransportReliability reliability,
    uint8_t channel, const NetworkAddress& address, bool broadcast)
{
    return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, channel, address, broadcast);
}

bool TransportPeer::Send(const uint8_t* data, size_t length, TransportPriority, TransportReliability reliability,
    uint8_t channel, const NetworkAddress& address, bool broadcast)
{
    // Refused before a frame is built. An empty message would have no id byte, and HandleData
    // drops empty payloads.
    if (!IsActive() || length == 0 || length > kMaxMessageSize || reliability > kReliableOrdered)
        return false;
    bool sent = false;
    const uint64_t now = GetTime();
    for (auto& [to, connection] : m_Connections)
    {
        // For a broadcast the address names the one system to leave out, otherwise the only one to
        // send to. With A, B and C connected, a broadcast given B reaches A and C.
        if (connection->state != Connection::kConnected || (broadcast ? to == address : to != address))
            continue;
        // Built anew for each receiver, because each connection's reliability layer does its own
        // bookkeeping for the frames it sends.
        std::vector<uint8_t> frame = connection->reliability.BuildDataFrame(reliability, channel, data, length, now);
        SendConnected(*connection, frame.data(), frame.size());
        sent = true;
    }
    // A broadcast counts as sent even when there was nobody to receive it.
    return sent || broadcast;
}

// Returns one packet per call, or null when the queue is empty. The caller owns it and gives it
// back through DeallocatePacket.
TransportPacket* TransportPeer::Receive()
{
    Update();
    while (!m_Received.empty())
    {
        std::unique_ptr<TransportPacket> packet = std::move(m_Received.front());
        // Taken off the queue before the plug-ins run, so one that calls Receive itself does not
        // meet the same packet again.
        m_Received.pop_front();
        bool consumed = false;
        // A copy: a plug-in may detach itself.
        const std::vector<TransportPlugin*> plugins = m_Plugins;
        for (TransportPlugin* plugin : plugins)
        {
            // The first plug-in to return true consumes the packet. Later plug-ins do not see it,
            // it is freed here, and the loop goes on with the next.
            if ((consumed = plugin->OnReceive(*this, *packet)))
                break;
        }
        if (!consumed)
            return packet.release();
    }
    return nullptr;
}

// Needs no connection. A pong comes back through Receive as a one-byte kIdPong notice.
bool TransportPeer::Ping(const NetworkAddress& address)
{
    if (!IsActive() || !address.IsAssigned())
        return false;
    SendDatagram(address, &kPingFrame, 1);
    return true;
}

// A plug-in is listed once at most, and the order of attaching is the order in which packets are
// offered. The pointer is only borrowed.
void TransportPeer::AttachPlugin(TransportPlugin* plugin)
{
    if (plugin != nullptr && !IsPluginAttached(plugin))
        m_Plugins.push_back(plugin);
}

void TransportPeer::DetachPlugin(TransportPlugin* plugin)
{
    std::erase(m_Plugins, plugin);
}

bool TransportPeer::IsPluginAttached(const TransportPlugin* plugin) const
{
    return std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end();
}

// Frees what Receive released. Packets must not be used after this.
void TransportPeer::DeallocatePacket(TransportPacket* packet)
{
    delete packet;
}

void TransportPeer::Update()
{
    if (!IsActive())
        return;
    // Reading comes before the timers, so an acknowledgement or keep-alive that is already waiting
    // counts before a resend or a time-out is decided.
    ReadSocket();
    RunTimers();
}

void TransportPeer::ReadSocket()
{
    // Larger than a UDP datagram can be, so none arrives cut off.
    uint8_t buffer[65536];
    for (;;)
    {
        sockaddr_in from {};
        socklen_t size = sizeof(from);
        const ssize_t received
            = recvfrom(m_Socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &size);
        // Negative means nothing more is waiting, or an error. Either ends this round, and the
        // next Update tries again. Zero is a valid empty datagram and must not end the loop.
        if (received < 0)
            return;
        NetworkAddress sender;
        sender.binaryAddress = from.sin_addr.s_addr;
        sender.port = ntohs(from.sin_port);
        HandleDatagram(buffer, static_cast<size_t>(received), sender);
    }
}

void TransportPeer::RunTimers()
{
    const uint64_t now = GetTime();
    // Addresses are collected first, because erasing an entry inside the loop would invalidate the
    // iterator it runs on.
    std::vector<NetworkAddress> failed;
    std::vector<NetworkAddress> lost;
    for (auto& [address, connection] : m_Connections)
    {
        if (connection->state == Connection::kConnecting)
        {
            if (now < connection->nextAttemptMs)
                continue;
            // Checked only when the interval has passed, so the last request has a full interval
            // to be answered.
            if (connection->attemptsLeft == 0)
            {
                failed.push_back(address);
                continue;
            }
            --connection->attemptsLeft;
            // Counted from now and not from the planned time, so a peer pumped late sends one
            // request and not a burst.
            connection->nextAttemptMs = now + connection->intervalMs;
            SendConnectRequest(*connection);
            continue;
        }
        std::vector<const std::vector<uint8_t>*> resends;
        // A connection is lost when nothing valid was heard for m_TimeoutMs, or when the
        // reliability layer returns false. Resends are not collected for one that has already
        // timed out.
        if (now >= connection->lastReceivedMs + m_TimeoutMs || !connection->reliability.CollectResends(now, resends))
        {
            lost.push_back(address);
            continue;
        }
        for (const std::vector<uint8_t>* frame : resends)
            SendConnected(*connection, frame->data(), frame->size());
        // The other side times out a connection it hears nothing from.
        if (now >= connection->lastSentMs + GetKeepAliveIntervalMs())
            SendConnected(*connection, &kKeepAliveFrame, 1);
    }
    for (const NetworkAddress& address : failed)
    {
        DeliverNotice(address, NetworkGUID::Unassigned(), kIdConnectionAttemptFailed);
        RemoveConnection(address);
    }
    for (const NetworkAddress& address : lost)
    {
        // The GUID is read while the connection still exists. The removal has to come after it.
        DeliverNotice(address, FindConnection(address)->guid, kIdConnectionLost);
        RemoveConnection(address);
    }
}

// The buffer is writable because the token is cut out of it in place.
void TransportPeer::HandleDatagram(uint8_t* data, size_t length, const NetworkAddress& from)
{
    if (length == 0)
        return;
    // These kinds have to work without a token, since they come before a connection or need none.
    // The others go through the token check below.
    switch (data[0])
    {
    case kConnectFrame:
        return HandleConnectRequest(data, length, from);
    case kChallengeFrame:
        return HandleChallenge(data, length, from);
    case kAcceptFrame:
        return HandleAccept(data, length, from);
    case kRefuseFrame:
        return HandleRefusal(data, length, from);
    case kPingFrame:
        if (length == 1)
            SendDatagram(from, &kPongFrame, 1);
        return;
    case kPongFrame:
        if (length == 1)
            DeliverNotice(from, NetworkGUID::Unassigned(), kIdPong);
        return;
    default:
        break;
    }
    // The connection's datagrams carry its token after their kind: one without it is not from the
    // connected system, whatever its source address says.
    Connection* connection = FindConnection(from);
    // The state must be tested too: an attempt still has a token of 0, which a datagram could
    // easily match. The length test keeps the read of the token inside the datagram.
    if (!connection || connection->state != Connection::kConnected || length < 1 + kTokenSize
        || GetUInt64(data + 1) != connection->token)
        return;
    // Any datagram with the token proves the other side alive. A keep-alive has done its work with
    // this line and matches none of the cases below.
    connection->lastReceivedMs = GetTime();
    // Puts the kind over the last byte of the token, so the frame becomes contiguous without
    // moving its contents. An acknowledgement of 13 bytes has its kind at 0, the token at 1 to 8
    // and a number from 9 on. Afterwards it starts at the old offset 8 and is 5 bytes long.
    data[kTokenSize] = data[0];
    data += kTokenSize;
    length -= kTokenSize;
    if (data[0] == kDisconnectFrame && length == 1)
    {
        // The notice copies the GUID, so it must come before the removal. After that the
        // connection pointer is dead, hence the return.
        DeliverNotice(from, connection->guid, kIdDisconnectionNotification);
        RemoveConnection(from);
        return;
    }
    if (data[0] == ReliabilityLayer::kAckFrame && length == 5)
    {
        uint32_t number;
        std::memcpy(&number, data + 1, 4);
        connection->reliability.ReceiveAck(number);
        return;
    }
    if (data[0] == ReliabilityLayer::kDataFrame)
        HandleData(*connection, data, length);
}

void TransportPeer::HandleConnectRequest(const uint8_t* data, size_t length, const NetworkAddress& from)
{
    // The first test guards the second, which reads the password length at offset 25. The sizes
    // must match exactly: a password of 2 bytes means 28 bytes in all.
    if (length < kConnectHeaderSize || length != kConnectHeaderSize + data[kConnectHeaderSize - 1])
        return;
    NetworkGUID guid;
    guid.g = GetUInt64(data + 1);
    const uint64_t nonce = GetUInt64(data + 9);
    const uint64_t now = GetTime();
    // Nothing is kept for a request until it brings back the cookie sent to its address.
    if (!m_Cookie->Check(GetUInt64(data + 17), from, guid.g, nonce, now))
    {
        std::vector<uint8_t> frame {kChallengeFrame};
        // Made from the sender's address, its GUID, its nonce and the time, so it can be checked
        // later without storing anything about the request.
        const uint64_t cookie = m_Cookie->Make(from, guid.g, nonce, now);
        PutBytes(frame, &nonce, 8);
        PutBytes(frame, &cookie, 8);
        SendDatagram(from, frame.data(), frame.size());
        return;
    }
    const std::string password(reinterpret_cast<const char*>(data + kConnectHeaderSize), data[kConnectHeaderSize - 1]);
    Connection* existing = FindConnection(from);
    if (!existing)
    {
        uint8_t refusal = 0;
        // The password is compared before the slots are counted, so a sender without it does not
        // learn whether the server is full.
        if (password != m_IncomingPassword)
            refusal = kIdInvalidPassword;
        else if (NumberOfConnections() >= m_MaxConnections)
            refusal = kIdNoFreeIncomingConnections;
        if (refusal != 0)
        {
            std::vector<uint8_t> frame {kRefuseFrame};
            PutBytes(frame, &nonce, 8);
            frame.push_back(refusal);
            SendDatagram(from, frame.data(), frame.size());
            return;
        }
        // Connected from the start, without waiting for a sign that the acceptance arrived. Should
        // it be lost, the client's next request leads to the repeat below.
        auto connection = std::make_unique<Connection>();
        connection->address = from;
        connection->guid = guid;
        connection->nonce = nonce;
        connection->token = ConnectCookie::RandomWord();
        connection->state = Connection::kConnected;
        connection->lastReceivedMs = now;
        connection->lastSentMs = now;
        // Taken before the move, which leaves the local pointer empty. The object itself stays
        // where it is.
        existing = connection.get();
        m_Connections[from] = std::move(connection);
        DeliverNotice(from, guid, kIdNewIncomingConnection);
    }
    else if (existing->state != Connection::kConnected || existing->guid != guid || existing->nonce != nonce)
    {
        // An attempt of our own to that address, or a connection made with another GUID or nonce.
        // The existing entry stands and the request gets no answer.
        return;
    }
    // A repeated request means our acceptance was lost: accept again.
    std::vector<uint8_t> frame {kAcceptFrame};
    PutBytes(frame, &nonce, 8);
    PutBytes(frame, &m_GUID.g, 8);
    // A repeat carries the token of the first acceptance, so both sides agree on it whichever copy
    // gets through.
    PutBytes(frame, &existing->token, 8);
    // Tells the client how its address looks from here. The address is in network order and the
    // port in host order.
    PutBytes(frame, &from.binaryAddress, 4);
    PutBytes(frame, &from.port, 2);
    SendDatagram(from, frame.data(), frame.size());
}

// Finds the attempt an answer belongs to, or null. The nonce shows that the sender has seen the
// request. Nine bytes are read, so callers must check the length first.
TransportPeer::Connection* TransportPeer::FindAttempt(const uint8_t* data, const NetworkAddress& from) const
{
    Connection* connection = FindConnection(from);
    if (!connection || connection->state != Connection::kConnecting || GetUInt64(data + 1) != connection->nonce)
        return nullptr;
    return connection;
}

void TransportPeer::HandleChallenge(const uint8_t* data, size_t length, const NetworkAddress& from)
{
    // The length is checked before either helper reads, so a short datagram ends up as no attempt.
    Connection* connection = length == kChallengeSize ? FindAttempt(data, from) : nullptr;
    const uint64_t cookie = length == kChallengeSize ? GetUInt64(data + 9) : 0;
    // The same cookie again is an answer to a request that crossed ours: no new request for it.
    if (!connection || cookie == connection->cookie)
        return;
    // Stored so that the timer's repeats carry it too. The request below goes out at once and uses
    // up none of the attempts.
    connection->cookie = cookie;
    SendConnectRequest(*connection);
}

void TransportPeer::HandleAccept(const uint8_t* data, size_t length, const NetworkAddress& from)
{
    Connection* connection = length == kAcceptSize ? FindAttempt(data, from) : nullptr;
    if (!connection)
        return;
    // The nonce at 1 is already checked. After it come the GUID at 9, the token at 17, the address
    // at 25 and the port at 29, ending at 31.
    connection->guid.g = GetUInt64(data + 9);
    connection->token = GetUInt64(data + 17);
    connection->externalAddress = NetworkAddress {};
    std::memcpy(&connection->externalAddress.binaryAddress, data + 25, 4);
    std::memcpy(&connection->externalAddress.port, data + 29, 2);
    // From here on FindAttempt no longer finds this entry, so a repeated acceptance cannot change
    // the token or queue a second notice.
    connection->state = Connection::kConnected;
    // An attempt leaves this at 0. Without setting it, the next RunTimers would count the new
    // connection as timed out.
    connection->lastReceivedMs = GetTime();
    connection->lastSentMs = connection->lastReceivedMs;
    DeliverNotice(from, connection->guid, kIdConnectionRequestAccepted);
}

void TransportPeer::HandleRefusal(const uint8_t* data, size_t length, const NetworkAddress& from)
{
    if (length != kRefuseSize || !FindAttempt(data, from))
        return;
    const uint8_t reason = data[kRefuseSize - 1];
    // The reason byte becomes the id of a notice, so only these two values are let through. With
    // another one the attempt simply goes on.
    if (reason == kIdNoFreeIncomingConnections || reason == kIdInvalidPassword)
    {
        DeliverNotice(from, NetworkGUID::Unassigned(), reason);
        RemoveConnection(from);
    }
}

void TransportPeer::HandleData(Connection& connection, const uint8_t* data, size_t length)
{
    // One frame can release several messages: the one that closes a gap frees those held back
    // behind it.
    std::vector<std::vector<uint8_t>> delivered;
    bool acknowledge = false;
    uint32_t ackNumber = 0;
    if (connection.reliability.ReceiveDataFrame(data, length, delivered, acknowledge, ackNumber)
        == ReliabilityLayer::kOverflow)
    {
        // The peer made this connection hold more than its budget: it goes, as a lost one.
        const NetworkAddress address = connection.address;
        SendConnected(connection, &kDisconnectFrame, 1);
        DeliverNotice(address, connection.guid, kIdConnectionLost);
        // Uses the copied address, because connection and its own address field are destroyed by
        // this call.
        RemoveConnection(address);
        return;
    }
    // Independent of what is delivered. A frame held back until earlier ones arrive is
    // acknowledged although it yields no message yet.
    if (acknowledge)
    {
        const std::vector<uint8_t> ack = ReliabilityLayer::BuildAckFrame(ackNumber);
        SendConnected(connection, ack.data(), ack.size());
    }
    for (std::vector<uint8_t>& payload : delivered)
    {
        // Receivers read the id from the first byte, so a payload without one is not passed on.
        if (!payload.empty())
            Deliver(connection.address, connection.guid, std::move(payload));
    }
}

// The token goes in after the frame's kind, gathered by the socket layer rather than copied.
void TransportPeer::SendConnected(Connection& connection, const uint8_t* frame, size_t length)
{
    sockaddr_in target = ToSocketAddress(connection.address);
    // On the wire this is the kind, the token, then the rest. A frame needs at least one byte, and
    // one of exactly one byte has an empty third part. The casts are there because iovec takes
    // non-const pointers, though sending only reads them.
    iovec parts[3] = {{const_cast<uint8_t*>(frame), 1}, {&connection.token, kTokenSize},
        {const_cast<uint8_t*>(frame + 1), length - 1}};
    msghdr message {};
    message.msg_name = &target;
    message.msg_namelen = sizeof(target);
    message.msg_iov = parts;
    message.msg_iovlen = 3;
    // A datagram that does not get out is treated like one lost on the way. Frames the reliability
    // layer still keeps come again through RunTimers.
    sendmsg(m_Socket, &message, 0);
    connection.lastSentMs = GetTime();
}

// For datagrams outside a connection: the handshake, pings and pongs. They carry no token.
void TransportPeer::SendDatagram(const NetworkAddress& to, const uint8_t* data, size_t length)
{
    const sockaddr_in target = ToSocketAddress(to);
    sendto(m_Socket, data, length, 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
}

// Only adds to the queue. The application sees the packet in a later step of Receive, after the
// plug-ins had their turn.
void TransportPeer::Deliver(const NetworkAddress& from, const NetworkGUID& guid, std::vector<uint8_t> bytes)
{
    auto packet = std::make_unique<TransportPacket>();
    packet->systemAddress = from;
    packet->guid = guid;
    packet->bytes = std::move(bytes);
    m_Received.push_back(std::move(packet));
}

void TransportPeer::DeliverNotice(const NetworkAddress& from, const NetworkGUID& guid, uint8_t id)
{
    Deliver(from, guid, std::vector<uint8_t> {id});
}

// The pointer is borrowed and valid until the connection is removed or the peer shuts down.
TransportPeer::Connection* TransportPeer::FindConnection(const NetworkAddress& address) const
{
    auto found = m_Connections.find(address);
    return found == m_Connections.end() ? nullptr : found->second.get();
}

void TransportPeer::RemoveConnection(const NetworkAddress& address)
{
    m_Connections.erase(address);
}

NetworkAddress TransportPeer::GetInternalID(const NetworkAddress&, int) const
{
    return m_BoundAddress;
}

NetworkAddress TransportPeer::GetExternalID(const NetworkAddress& address) const
{
    for (const auto& [to, connection] : m_Connections)
    {
        // An unassigned argument matches any connection, so the first that knows an external
        // address answers. Accepted connections never do, as only HandleAccept sets it.
        if ((!address.IsAssigned() || to == address) && connection->externalAddress.IsAssigned())
            return connection->externalAddress;
    }
    return NetworkAddress::Unassigned();
}

NetworkGUID TransportPeer::GetGuidFromSystemAddress(const NetworkAddress& address) const
{
    // An unassigned address stands for this system itself.
    if (!address.IsAssigned())
        return m_GUID;
    const Connection* connection = FindConnection(address);
    return connection ? connection->guid : NetworkGUID::Unassigned();
}

void TransportPeer::SetIncomingPassword(const uint8_t* password, uint32_t length)
{
    // A null pointer clears the password. It is compared only when a new connection is accepted,
    // so existing ones are unaffected.
    m_IncomingPassword.assign(reinterpret_cast<const char*>(password), password ? length : 0);
}

void TransportPeer::RegisterAsRemoteProcedureCall(const std::string& name, RPCHandler handler)
{
    // Registering a name again replaces its handler.
    m_RPCHandlers[name] = handler;
}

void TransportPeer::UnregisterAsRemoteProcedureCall(const std::string& name)
{
    m_RPCHandlers.erase(name);
}

bool TransportPeer::WriteRPCMessage(
    BitStream& message, const std::string& name, const BitStream* parameters, const uint64_t* includedTimestamp) const
{
    // Shorter than the limit, not equal to it: the receiver decodes into a buffer of that size and
    // needs room for the terminating zero. Nothing is written for a refused name.
    if (name.empty() || name.size() >= kMaxRPCNameLength)
        return false;
    if (includedTimestamp)
    {
        // The timestamp goes in front, so the packet's first byte is then kIdTimestamp and the
        // call's own id follows at index 9.
        message.WriteUInt8(kIdTimestamp);
        message.WriteInt64(*includedTimestamp);
    }
    message.WriteUInt8(kIdRemoteProcedureCall);
    StringCompressor::Instance().EncodeString(name, kMaxRPCNameLength, message);
    // The length travels in bits, so parameters of 33 bits arrive as 33 and not as 40.
    const uint32_t bitCount = parameters ? parameters->GetNumberOfBitsUsed() : 0;
    message.WriteInt32(bitCount);
    if (parameters)
        message.WriteBits(parameters->GetData(), bitCount, false);
    return true;
}

bool TransportPeer::RPC(const std::string& name, const BitStream* parameters, TransportPriority priority,
    TransportReliability reliability, uint8_t channel, const NetworkAddress& address, bool broadcast,
    const uint64_t* includedTimestamp)
{
    BitStream message;
    // A name that was refused stops here and nothing is sent.
    return WriteRPCMessage(message, name, parameters, includedTimestamp)
        && Send(message, priority, reliability, channel, address, broadcast);
}

bool TransportPeer::RPC(const std::string& name, const BitStream* parameters, TransportPriority priority,
    TransportReliability reliability, uint8_t channel, const NetworkAddress& relay, uint8_t relayID,
    const NetworkAddress& target, const uint64_t* includedTimestamp)
{
    BitStream message;
    // The relay's id and the final target go in front of an ordinary call, and the whole goes to
    // the relay, not to the target.
    message.WriteUInt8(relayID);
    message.WriteRawUInt32(~target.binaryAddress);
    message.WriteRawUInt16(target.port);
    return WriteRPCMessage(message, name, parameters, includedTimestamp)
        && Send(message, priority, reliability, channel, relay, false);
}

// Returns null when the handler ran, otherwise a text saying why it did not. It has to be called
// by whoever takes the packet from Receive, since nothing here does so.
const char* TransportPeer::HandleRPCPacket(const uint8_t* data, uint32_t length, const NetworkAddress& sender)
{
    BitStream message(data, length);
    uint8_t id = 0;
    uint64_t timestamp = 0;
    message.ReadUInt8(id);
    if (id == kIdTimestamp && (!message.ReadInt64(timestamp) || !message.ReadUInt8(id)))
        return "Truncated timestamp in an RPC packet";
    if (id != kIdRemoteProcedureCall)
        return "Not an RPC packet";
    char name[kMaxRPCNameLength];
    uint32_t bitCount = 0;
    // The bit count comes from the sender. Comparing it with the bits that are left keeps a huge
    // value from sizing the buffer below or reading past the packet.
    if (!StringCompressor::Instance().DecodeString(name, kMaxRPCNameLength, message) || !message.ReadInt32(bitCount)
        || bitCount > message.GetNumberOfUnreadBits())
        return "Malformed RPC packet";
    auto handler = m_RPCHandlers.find(name);
    if (handler == m_RPCHandlers.end() || !handler->second)
    {
        // Kept in a member because only a pointer to the text is returned. It is valid until the
        // next unregistered name overwrites it.
        m_RPCError = std::string("RPC '") + name + "' is not registered";
        return m_RPCError.c_str();
    }
    // Rounded up to bytes, with one zero byte to spare: 33 bits give 5 + 1 = 6. A call without
    // parameters still gets one byte, so the handler has a real pointer.
    std::vector<uint8_t> input((bitCount + 7) / 8 + 1, 0);
    message.ReadBits(input.data(), bitCount, false);
    // The input and the name are locals of this call, so a handler must copy what it wants to
    // keep. The timestamp is 0 when the packet carried none.
    RPCParameters parameters {input.data(), bitCount, sender, timestamp, name, this};
    handler->second(&parameters);
    return nullptr;
}
} // namespace transport
