#include "Runtime/CoreServices/Math/HalfFloat.h"

#include <cstring>

void HalfFloatTables::Initialize(HalfFloatTables& tables)
{
    for (int i = 0; i < 256; ++i)
    {
        const int e = i - 127;
        uint16_t base;
        uint8_t shift;
        if (e < -24)
        {
            // Too small even for a denormal: signed zero.
            base = 0;
            shift = 24;
        }
        else if (e < -14)
        {
            // Denormal half: the implicit leading bit moves into the mantissa.
            base = static_cast<uint16_t>(0x0400 >> (-e - 14));
            shift = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            base = static_cast<uint16_t>((e + 15) << 10);
            shift = 13;
        }
        else if (e < 128)
        {
            // Overflow: infinity.
            base = 0x7C00;
            shift = 24;
        }
        else
        {
            // Infinity and NaN keep the top mantissa bits.
            base = 0x7C00;
            shift = 13;
        }
        tables.base[i] = base;
        tables.shift[i] = shift;
    }
    tables.ready = true;
}

uint16_t FloatToHalf(HalfFloatTables& tables, float value)
{
    if (!tables.ready)
        HalfFloatTables::Initialize(tables);
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const uint32_t exponent = (bits >> 23) & 0xFF;
    return static_cast<uint16_t>(
        tables.base[exponent] | ((bits >> 16) & 0x8000) | ((bits & 0x7FFFFF) >> tables.shift[exponent]));
}
