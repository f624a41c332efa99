/*
 * Both hashes consume whole blocks first, then the leftover bytes, then run a final
 * shift-and-multiply mix so late input reaches all of the result. The 32-bit one mixes the length
 * in at the end, the 64-bit one at the start. Blocks load in native byte order, but tails are
 * assembled low byte first.
 */
#include "Runtime/CoreServices/Hashing/MurmurHash.h"

#include <cstring>

namespace
{
constexpr uint32_t kMultiplier32 = 0x5bd1e995;
constexpr int kShift32 = 24;
constexpr uint64_t kMultiplier64 = 0xc6a4a7935bd1e995ull;
constexpr int kShift64 = 47;

inline void Mix32(uint32_t& h, uint32_t k)
{
    k *= kMultiplier32;
    k ^= k >> kShift32;
    k *= kMultiplier32;
    h *= kMultiplier32;
    h ^= k;
}
} // namespace

uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed)
{
    const uint8_t* data = static_cast<const uint8_t*>(key);
    uint32_t h = seed;
    size_t remaining = length;
    for (; remaining >= 4; remaining -= 4, data += 4)
    {
        uint32_t k;
        // memcpy permits a key at any alignment.
        memcpy(&k, data, 4);
        Mix32(h, k);
    }

    uint32_t tail = 0;
    switch (remaining)
    {
    case 3:
        tail ^= uint32_t(data[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= uint32_t(data[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= data[0];
    }
    // Runs even when no bytes remain, with a tail of 0, so it is part of the result for every
    // length.
    Mix32(h, tail);
    // The length enters as a 32-bit word, as in the original.
    Mix32(h, uint32_t(length));

    h ^= h >> 13;
    h *= kMultiplier32;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed)
{
    const uint8_t* data = static_cast<const uint8_t*>(key);
    uint64_t h = seed ^ (uint64_t(length) * kMultiplier64);
    // For 12 bytes the end is at 8: one block here, then 12 & 7 = 4 enters the switch at case 4.
    for (const uint8_t* end = data + (length & ~size_t(7)); data != end; data += 8)
    {
        uint64_t k;
        memcpy(&k, data, 8);
        k *= kMultiplier64;
        k ^= k >> kShift64;
        k *= kMultiplier64;
        h ^= k;
        h *= kMultiplier64;
    }

    switch (length & 7)
    {
    case 7:
        h ^= uint64_t(data[6]) << 48;
        [[fallthrough]];
    case 6:
        h ^= uint64_t(data[5]) << 40;
        [[fallthrough]];
    case 5:
        h ^= uint64_t(data[4]) << 32;
        [[fallthrough]];
    case 4:
        h ^= uint64_t(data[3]) << 24;
        [[fallthrough]];
    case 3:
        h ^= uint64_t(data[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint64_t(data[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint64_t(data[0]);
        // Reached only with leftover bytes; a multiple of 8 skips this multiply.
        h *= kMultiplier64;
    }
    h ^= h >> kShift64;
    h *= kMultiplier64;
    h ^= h >> kShift64;
    return h;
}
