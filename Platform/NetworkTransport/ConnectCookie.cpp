#include "Platform/NetworkTransport/ConnectCookie.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <bit>
#include <cstring>

namespace transport
{
namespace
{
struct SipState
{
    uint64_t v0, v1, v2, v3;

    void Round()
    {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }

    void Take(uint64_t word)
    {
        v3 ^= word;
        Round();
        Round();
        v0 ^= word;
    }
};

uint64_t LittleEndianWord(const uint8_t* data, size_t length)
{
    uint64_t word = 0;
    for (size_t i = 0; i < length; ++i)
        word |= static_cast<uint64_t>(data[i]) << (8 * i);
    return word;
}
} // namespace

ConnectCookie::ConnectCookie()
{
    m_Key[0] = RandomWord();
    m_Key[1] = RandomWord();
}

uint64_t ConnectCookie::RandomWord()
{
    uint64_t word = 0;
    if (getrandom(&word, sizeof(word), 0) != static_cast<ssize_t>(sizeof(word)))
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t key[2] = {static_cast<uint64_t>(now.tv_nsec), static_cast<uint64_t>(getpid())};
        const uint64_t seconds = static_cast<uint64_t>(now.tv_sec);
        word = SipHash(key, reinterpret_cast<const uint8_t*>(&seconds), sizeof(seconds));
    }
    return word != 0 ? word : 1;
}

uint64_t ConnectCookie::SipHash(const uint64_t key[2], const uint8_t* data, size_t length)
{
    SipState state {key[0] ^ 0x736f6d6570736575ull, key[1] ^ 0x646f72616e646f6dull, key[0] ^ 0x6c7967656e657261ull,
        key[1] ^ 0x7465646279746573ull};
    size_t at = 0;
    for (; at + 8 <= length; at += 8)
        state.Take(LittleEndianWord(data + at, 8));
    state.Take(LittleEndianWord(data + at, length - at) | (static_cast<uint64_t>(length) << 56));
    state.v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i)
        state.Round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

uint64_t ConnectCookie::ForPeriod(const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t period) const
{
    uint8_t input[30];
    std::memcpy(input, &from.binaryAddress, 4);
    std::memcpy(input + 4, &from.port, 2);
    std::memcpy(input + 6, &guid, 8);
    std::memcpy(input + 14, &nonce, 8);
    std::memcpy(input + 22, &period, 8);
    return SipHash(m_Key, input, sizeof(input));
}

uint64_t ConnectCookie::Make(const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t nowMs) const
{
    return ForPeriod(from, guid, nonce, nowMs / kPeriodMs);
}

bool ConnectCookie::Check(
    uint64_t cookie, const NetworkAddress& from, uint64_t guid, uint64_t nonce, uint64_t nowMs) const
{
    const uint64_t period = nowMs / kPeriodMs;
    return cookie == ForPeriod(from, guid, nonce, period)
        || (period > 0 && cookie == ForPeriod(from, guid, nonce, period - 1));
}
} // namespace transport
