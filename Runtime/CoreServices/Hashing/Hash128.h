#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>
#include <cstring>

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

    // Stored as sixteen "UInt8" fields "bytes[0]" to "bytes[15]" in memory order.
    static const char* GetTypeString() { return "Hash128"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]", "bytes[4]",
            "bytes[5]", "bytes[6]", "bytes[7]", "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]",
            "bytes[13]", "bytes[14]", "bytes[15]"};
        uint8_t bytes[16];
        std::memcpy(bytes, u64, sizeof(bytes));
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
        std::memcpy(u64, bytes, sizeof(bytes));
    }
};

static_assert(sizeof(Hash128) == 16);

// 32 lower-case hex digits, two per byte in memory order, high digit first.
CoreString Hash128ToString(const Hash128& hash);
