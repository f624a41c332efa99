#pragma once

#include <cstdint>

// A file time in seconds as the file-system handlers return it: bits 32-47 of the time, a zero
// half-word, then the low 32 bits.
struct FileModificationTime
{
    uint16_t high = 0;
    uint16_t zero = 0;
    uint32_t low = 0;

    void Clear() { high = 0, zero = 0, low = 0; }
    void FromTime(int64_t seconds)
    {
        high = uint16_t(uint64_t(seconds) >> 32);
        zero = 0;
        low = uint32_t(uint64_t(seconds));
    }
};

static_assert(sizeof(FileModificationTime) == 8);
