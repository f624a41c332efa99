#pragma once

#include "Runtime/AnimationCore/Constants/BlobArray.h"

#include <cstdint>
#include <cstring>

// Which elements of a ValueArray are present (1) or absent (0), one byte per element. Bools are
// never masked: m_BoolValues stays empty and every mask operation skips it.
struct ValueArrayMask
{
    BlobArray<uint8_t> m_BoolValues;
    BlobArray<uint8_t> m_IntValues;
    BlobArray<uint8_t> m_FloatValues;
    BlobArray<uint8_t> m_PositionValues;
    BlobArray<uint8_t> m_QuaternionValues;
    BlobArray<uint8_t> m_ScaleValues;
};

// Sets `count` flags to `value` with a few overlapping stores: a mask array holds tens of flags,
// for which a library call's size dispatch costs more than the stores.
inline void FillMaskFlags(uint8_t* flags, uint8_t value, uint32_t count)
{
    if (count >= 8)
    {
        const uint64_t word = 0x0101010101010101ull * value;
        uint32_t i = 0;
        for (; i + 8 <= count; i += 8)
            std::memcpy(flags + i, &word, sizeof(word));
        if (i < count)
            std::memcpy(flags + count - 8, &word, sizeof(word));
    }
    else if (count >= 4)
    {
        const uint32_t word = 0x01010101u * value;
        std::memcpy(flags, &word, sizeof(word));
        std::memcpy(flags + count - 4, &word, sizeof(word));
    }
    else if (count != 0)
    {
        flags[0] = value;
        flags[count / 2] = value;
        flags[count - 1] = value;
    }
}
