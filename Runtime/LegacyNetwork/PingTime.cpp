/*
 * Runs one ICMP echo and shares its result through a locked, reference-counted record. PingWorker
 * gets a connected socket from the current opener, sends the request and waits for a single
 * answer. It then stores the time and the done flag in that order and gives up its reference to
 * the record.
 */
#include "Runtime/LegacyNetwork/PingTime.h"

#include "Platform/NetworkTransport/TransportPeer.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kReceiveTimeoutMs = 1000;
PingSocketOpener gOpener = &OpenICMPSocket;

void PrintPingError(const char* text)
{
    std::fprintf(stderr, "%s: %s\n", text, std::strerror(errno));
}
} // namespace

PingTime::PingTime(std::string ip)
    : m_IP(std::move(ip))
{
}

void PingTime::Release()
{
    // fetch_sub returns the count before the drop, so 1 marks the last holder. The acquire-release
    // order makes the other holders' writes visible before the delete.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

std::string PingTime::GetIP() const
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_IP;
}

int32_t PingTime::GetTime() const
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Time;
}

bool PingTime::IsDone() const
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Done;
}

void PingTime::SetTime(int32_t time)
{
    Mutex::ScopedLock lock(m_Mutex);
    m_Time = time;
}

void PingTime::SetDone(bool done)
{
    Mutex::ScopedLock lock(m_Mutex);
    m_Done = done;
}

uint16_t InternetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (i < length)
        sum += static_cast<uint32_t>(data[i] << 8);
    // One fold can carry again: 0x1FFFF gives 0x10000, and only the second pass gives 1, whose
    // complement is 0xFFFE.
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

std::array<uint8_t, kEchoRequestSize> BuildEchoRequest()
{
    std::array<uint8_t, kEchoRequestSize> request {};
    request[0] = 8;
    std::memset(request.data() + 8, 'X', kEchoRequestSize - 9);
    // The sum is taken while bytes 2 and 3 are still zero, as ICMP asks, and is then stored high
    // byte first.
    const uint16_t checksum = InternetChecksum(request.data(), request.size());
    request[2] = static_cast<uint8_t>(checksum >> 8);
    request[3] = static_cast<uint8_t>(checksum & 0xFF);
    return request;
}

int OpenICMPSocket(const std::string& ip, int timeoutMs)
{
    sockaddr_in target {};
    target.sin_family = AF_INET;
    if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1)
    {
        // inet_pton leaves errno alone for malformed text, so it is set here for the message. Host
        // names end up here too, since nothing is resolved.
        errno = EINVAL;
        PrintPingError("Ping: Error during connect");
        return -1;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
    {
        PrintPingError("Ping: Error creating socket");
        return -1;
    }
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
    timeval timeout {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        PrintPingError("Ping: Error setting socket options");
        close(fd);
        return -1;
    }
    // On a datagram socket this sends nothing; it fixes the peer, so that send and recv need no
    // address.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
    {
        PrintPingError("Ping: Error during connect");
        close(fd);
        return -1;
    }
    return fd;
}

void SetPingSocketOpener(PingSocketOpener opener)
{
    // Null brings back the default. The pointer is read without a lock, so change it only while no
    // ping is running.
    gOpener = opener != nullptr ? opener : &OpenICMPSocket;
}

// Takes over one reference from the caller. Release may delete the record, so it comes last on
// every path.
void PingWorker(PingTime& ping)
{
    ping.SetTime(-1);
    ping.SetDone(false);
    const std::string ip = ping.GetIP();
    if (ip.empty())
    {
        NetworkErrorAlways(0, "No IP present in PingTime structure.");
        ping.Release();
        return;
    }
    const int fd = gOpener(ip, kReceiveTimeoutMs);
    if (fd < 0)
    {
        ping.Release();
        return;
    }
    const std::array<uint8_t, kEchoRequestSize> request = BuildEchoRequest();
    // The clock starts after the socket is open and the request built, so neither counts towards
    // the round trip.
    const uint64_t start = transport::TransportPeer::GetTime();
    if (send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
    {
        PrintPingError("Ping: Error sending ICMP packet");
        close(fd);
        ping.Release();
        return;
    }
    uint8_t answer[kEchoRequestSize];
    const ssize_t received = recv(fd, answer, sizeof(answer), 0);
    int32_t time = -1;
    if (received < 0)
        PrintPingError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
    else if (received == 0)
        std::printf("Ping: Nothing to receive\n");
    else
        time = static_cast<int32_t>(transport::TransportPeer::GetTime() - start);
    if (close(fd) != 0)
        PrintPingError("Ping: Error closing socket");
    // Each setter locks on its own, so the time must go first: a reader that sees done then finds
    // the final value.
    ping.SetTime(time);
    // An empty answer is no answer: the ping is over all the same.
    ping.SetDone(true);
    ping.Release();
}
