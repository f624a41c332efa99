#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// One round-trip measurement to an IPv4 address, shared by the script side that asked for it and
// the ping thread that runs it; the last Release frees it. Time is in milliseconds, -1 while
// running or when no answer came; done tells that the ping has finished either way.
class PingTime
{
public:
    explicit PingTime(std::string ip);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    std::string GetIP() const;
    int32_t GetTime() const;
    bool IsDone() const;
    void SetTime(int32_t time);
    void SetDone(bool done);

private:
    ~PingTime() = default;

    mutable Mutex m_Mutex;
    std::string m_IP;
    int32_t m_Time = -1;
    bool m_Done = false;
    std::atomic<int32_t> m_References {1};
};

inline constexpr size_t kEchoRequestSize = 64;

// The 16-bit ones' complement of the ones' complement sum of the 16-bit words (network order), an
// odd last byte added on its own.
uint16_t InternetChecksum(const uint8_t* data, size_t length);
// Type 8, code 0, identifier and sequence 0, 'X' in bytes 8-62, byte 63 zero, checksummed.
std::array<uint8_t, kEchoRequestSize> BuildEchoRequest();

// Opens a socket connected to the address, its receive time-out set; -1, with the failure
// printed, when it can't. The default is an ICMP datagram socket (Linux allows it only to the
// groups of net.ipv4.ping_group_range); tests may put a UDP socket in its place.
using PingSocketOpener = int (*)(const std::string& ip, int timeoutMs);
int OpenICMPSocket(const std::string& ip, int timeoutMs);
void SetPingSocketOpener(PingSocketOpener opener);

// The ping thread's body: one echo, one answer within a second. Releases the record at the end.
void PingWorker(PingTime& ping);
