// Packets one frame's receive loop takes from the transport peer, beside a bare recvmmsg loop on
// loopback sockets: the same number of small datagrams sent, then read until all arrived.
#include "Platform/NetworkTransport/TransportPeer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

using namespace transport;

namespace
{
constexpr int kPacketsPerFrame = 256;
constexpr size_t kPacketSize = 32;

// Connects two peers over loopback, then times frames of sending 256 packets and polling Receive
// until they are in. Connection set-up stays outside the timed loop.
void PeerReceiveLoop(benchmark::State& state)
{
    TransportPeer server;
    TransportPeer client;
    server.Startup(4, 0, "127.0.0.1");
    client.Startup(1, 0, "127.0.0.1");
    const NetworkAddress serverAddress = server.GetInternalID();
    client.Connect("127.0.0.1", serverAddress.port, nullptr, 0);
    bool connected = false;
    // Gives up after 2000 rounds of at least 1 ms, so after two seconds or more. Server packets
    // are freed here as well, so these are not counted as frame packets later.
    for (int i = 0; i < 2000 && !connected; ++i)
    {
        while (TransportPacket* packet = server.Receive())
            server.DeallocatePacket(packet);
        while (TransportPacket* packet = client.Receive())
        {
            connected = connected || packet->data()[0] == kIdConnectionRequestAccepted;
            client.DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!connected)
    {
        state.SkipWithError("no loopback connection");
        return;
    }
    uint8_t message[kPacketSize] = {200};
    int64_t received = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kPacketsPerFrame; ++i)
            client.Send(message, sizeof(message), kHighPriority, kUnreliable, 0, serverAddress, false);
        int taken = 0;
        // Unreliable packets can be lost, so the number of polls is capped; without the cap one
        // lost packet would hang the benchmark.
        for (int spins = 0; taken < kPacketsPerFrame && spins < 100000; ++spins)
        {
            while (TransportPacket* packet = server.Receive())
            {
                ++taken;
                server.DeallocatePacket(packet);
            }
        }
        // Adds what arrived, not what was sent: a packets/frame value under 256 shows loss.
        received += taken;
    }
    state.SetItemsProcessed(received);
    state.counters["packets/frame"] = benchmark::Counter(double(received) / double(state.iterations()));
}
// Rates use wall-clock time because the CPU time of this thread would leave out work done on any
// other thread.
BENCHMARK(PeerReceiveLoop)->UseRealTime();

// The zeroed address asks for port 0, the kernel picks a free one, and getsockname writes it back
// for sendto to use.
int BoundSocket(sockaddr_in& address)
{
    // Non-blocking, so recvmmsg returns at once on an empty socket and the poll cap can take
    // effect.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return fd;
}

void BareRecvmmsgLoop(benchmark::State& state)
{
    sockaddr_in receiverAddress {};
    sockaddr_in senderAddress {};
    const int receiver = BoundSocket(receiverAddress);
    const int sender = BoundSocket(senderAddress);
    uint8_t message[kPacketSize] = {200};
    std::vector<uint8_t> buffers(kPacketsPerFrame * 2048);
    std::vector<iovec> vectors(kPacketsPerFrame);
    std::vector<mmsghdr> headers(kPacketsPerFrame);
    for (int i = 0; i < kPacketsPerFrame; ++i)
    {
        // headers point into vectors and vectors into buffers, so neither of those two may be
        // resized after this loop.
        vectors[i] = {buffers.data() + i * 2048, 2048};
        headers[i] = {};
        headers[i].msg_hdr.msg_iov = &vectors[i];
        headers[i].msg_hdr.msg_iovlen = 1;
    }
    int64_t received = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kPacketsPerFrame; ++i)
            sendto(sender, message, sizeof(message), 0, reinterpret_cast<sockaddr*>(&receiverAddress),
                sizeof(receiverAddress));
        int taken = 0;
        for (int spins = 0; taken < kPacketsPerFrame && spins < 100000; ++spins)
        {
            // Asks for just the rest of the frame: with 200 taken, at most 56 more. Each call
            // fills from slot 0 again, which is fine because the payload is never read. An empty
            // socket gives -1, which leaves taken as it is.
            const int count = recvmmsg(receiver, headers.data(), kPacketsPerFrame - taken, 0, nullptr);
            if (count > 0)
                taken += count;
        }
        received += taken;
    }
    close(receiver);
    close(sender);
    state.SetItemsProcessed(received);
    state.counters["packets/frame"] = benchmark::Counter(double(received) / double(state.iterations()));
}
BENCHMARK(BareRecvmmsgLoop)->UseRealTime();
} // namespace
