// libFuzzer entry over datagrams from outside: a peer on 127.0.0.1 receives them, in order, from a
// socket of this program (connection requests, challenges, acceptances, refusals, disconnections,
// data frames, acknowledgements and keep-alives), and a fresh reliability layer takes each data
// frame and acknowledgement directly. The first byte's bit 0 has the peer first try to connect to
// that socket (so that challenges, acceptances and refusals count); bit 1 has the socket connect
// to the peer first, through the cookie exchange, and then puts the connection's token into each
// datagram of a connection (0xC4 and above) after its kind, as a connected system sends them. The
// rest is a run of datagrams, each a 16-bit little-endian length and its bytes. Built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus.
#include "Platform/NetworkTransport/ReliabilityLayer.h"
#include "Platform/NetworkTransport/TransportPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t kMaxDatagrams = 64;

struct Loopback
{
    transport::TransportPeer peer;
    int socket = -1;
    sockaddr_in peerAddress {};
    transport::NetworkAddress ownAddress;
};

Loopback& Start()
{
    static Loopback* loopback = []
    {
        auto* made = new Loopback;
        made->peer.Startup(4, 0, "127.0.0.1");
        made->socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in own {};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(made->socket, reinterpret_cast<const sockaddr*>(&own), sizeof(own));
        socklen_t length = sizeof(own);
        getsockname(made->socket, reinterpret_cast<sockaddr*>(&own), &length);
        made->ownAddress = transport::NetworkAddress::FromHostOrder(INADDR_LOOPBACK, ntohs(own.sin_port));
        made->peerAddress.sin_family = AF_INET;
        made->peerAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        made->peerAddress.sin_port = htons(made->peer.GetInternalID().port);
        return made;
    }();
    return *loopback;
}

// What the peer made of the datagrams, and what it sent back, is thrown away.
void Drain(Loopback& loopback)
{
    loopback.peer.Update();
    while (transport::TransportPacket* packet = loopback.peer.Receive())
        loopback.peer.DeallocatePacket(packet);
    uint8_t reply[2048];
    while (recv(loopback.socket, reply, sizeof(reply), 0) > 0)
    {
    }
}

void Send(Loopback& loopback, const std::vector<uint8_t>& datagram)
{
    sendto(loopback.socket, datagram.data(), datagram.size(), 0,
        reinterpret_cast<const sockaddr*>(&loopback.peerAddress), sizeof(loopback.peerAddress));
}

// The peer's next datagram of the kind to the socket, after an update.
std::vector<uint8_t> ReceiveKind(Loopback& loopback, uint8_t kind)
{
    loopback.peer.Update();
    while (transport::TransportPacket* packet = loopback.peer.Receive())
        loopback.peer.DeallocatePacket(packet);
    uint8_t reply[2048];
    for (ssize_t length; (length = recv(loopback.socket, reply, sizeof(reply), 0)) > 0;)
    {
        if (reply[0] == kind)
            return std::vector<uint8_t>(reply, reply + length);
    }
    return {};
}

// Connects the socket to the peer as a well-behaved system does: a request, the challenge's cookie
// sent back, the acceptance's token. False when the peer would not have it.
bool Handshake(Loopback& loopback, uint64_t& token)
{
    std::vector<uint8_t> request(26, 0);
    request[0] = 0xC1;
    request[1] = 0x42; // guid
    request[9] = 0x17; // nonce
    Send(loopback, request);
    const std::vector<uint8_t> challenge = ReceiveKind(loopback, 0xC9);
    if (challenge.size() != 17)
        return false;
    std::copy(challenge.begin() + 9, challenge.end(), request.begin() + 17);
    Send(loopback, request);
    const std::vector<uint8_t> accept = ReceiveKind(loopback, 0xC2);
    if (accept.size() < 25)
        return false;
    std::memcpy(&token, accept.data() + 17, 8);
    return true;
}

std::vector<std::vector<uint8_t>> SplitDatagrams(const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> datagrams;
    for (size_t at = 0; at + 2 <= size && datagrams.size() < kMaxDatagrams;)
    {
        const size_t length = std::min<size_t>(size_t(data[at]) | size_t(data[at + 1]) << 8, size - at - 2);
        datagrams.emplace_back(data + at + 2, data + at + 2 + length);
        at += 2 + length;
    }
    return datagrams;
}

void FeedReliabilityLayer(const std::vector<std::vector<uint8_t>>& datagrams)
{
    transport::ReliabilityLayer layer;
    std::vector<std::vector<uint8_t>> delivered;
    for (const std::vector<uint8_t>& datagram : datagrams)
    {
        if (datagram.empty())
            continue;
        if (datagram[0] == transport::ReliabilityLayer::kAckFrame && datagram.size() == 5)
            layer.ReceiveAck(uint32_t(datagram[1]) | uint32_t(datagram[2]) << 8 | uint32_t(datagram[3]) << 16
                | uint32_t(datagram[4]) << 24);
        bool acknowledge = false;
        uint32_t ackNumber = 0;
        layer.ReceiveDataFrame(datagram.data(), datagram.size(), delivered, acknowledge, ackNumber);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Loopback& loopback = Start();
    if (size == 0 || loopback.socket < 0 || !loopback.peer.IsActive())
        return 0;
    const std::vector<std::vector<uint8_t>> datagrams = SplitDatagrams(data + 1, size - 1);
    FeedReliabilityLayer(datagrams);
    if (data[0] & 1)
        loopback.peer.Connect("127.0.0.1", loopback.ownAddress.port, nullptr, 0, 0, 1, 10000);
    uint64_t token = 0;
    const bool connected = (data[0] & 2) != 0 && Handshake(loopback, token);
    for (std::vector<uint8_t> datagram : datagrams)
    {
        if (connected && !datagram.empty() && datagram[0] >= 0xC4)
            datagram.insert(datagram.begin() + 1, reinterpret_cast<const uint8_t*>(&token),
                reinterpret_cast<const uint8_t*>(&token) + 8);
        Send(loopback, datagram);
        Drain(loopback);
    }
    // The next input starts with no connection to this socket.
    loopback.peer.CloseConnection(loopback.ownAddress, false);
    Drain(loopback);
    return 0;
}
