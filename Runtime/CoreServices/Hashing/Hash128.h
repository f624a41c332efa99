#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// A 128-bit hash: two 64-bit words, zero by default. Its bytes in memory order (the first
// word's eight little-endian bytes, then the second's) are what its text form uses.
struct Hash128
{
    uint64_t u64[2] = {0, 0};

    bool IsValid() const { return u64[0] != 0 || u64[1] != 0; }
    friend bool operator==(const Hash128& a, const Hash128& b) { return a.u64[0] == b.u64[0] && a.u64[1] == b.u64[1]; }
    friend bool operator<(const Hash128& a, const Hash128& b)
    {
        return a.u64[0] != b.u64[0] ? a.u64[0] < b.u64[0] : a.u64[1] < b.u64[1];
    }
};

static_assert(sizeof(Hash128) == 16);

// 32 lower-case hex digits, two per byte in memory order, high digit first.
CoreString Hash128ToString(const Hash128& hash);
