/*
 * Converts between 16-bit half floats and 32-bit floats by working on their bit patterns. Widening
 * is one table lookup; narrowing takes its sign and exponent from a second table for the common
 * range and handles tiny, huge, infinite and NaN values in branches. Both tables live in one
 * object that is built once and only read afterwards.
 */
#include "Runtime/Image/Conversion/HalfConversion.h"

#include <bit>
#include <cstring>
#include <memory>

namespace
{
struct ImageHalfTables
{
    float toFloat[65536];
    // Half sign and exponent bits by the float's sign and 8-bit exponent; 0 outside 113-141.
    uint16_t exponent[512];
};

// Moves the exponent bias from 15 to 127, hence the 112, and the mantissa up 13 bits. 0x3C00 has
// exponent 15, which becomes 127, so it gives 1.0.
float ExactHalfValue(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000 | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal: normalise the mantissa into a float exponent.
        int32_t e = 113;
        // The loop ends because a zero mantissa was handled above. The smallest positive half,
        // 0x0001, shifts ten times and leaves e at 103, which is 2^-24.
        while ((mantissa & 0x400) == 0)
        {
            mantissa <<= 1;
            --e;
        }
        bits = sign | (uint32_t(e) << 23) | ((mantissa & 0x3FF) << 13);
    }
    return std::bit_cast<float>(bits);
}

const ImageHalfTables& GetImageHalfTables()
{
    static const std::unique_ptr<ImageHalfTables> tables = [] {
        auto built = std::make_unique<ImageHalfTables>();
        for (uint32_t h = 0; h < 65536; ++h)
            built->toFloat[h] = ExactHalfValue(static_cast<uint16_t>(h));
        for (uint32_t i = 0; i < 512; ++i)
        {
            const uint32_t e = i & 0xFF;
            const uint16_t sign = (i & 0x100) ? 0x8000 : 0;
            built->exponent[i] = (e >= 113 && e <= 141) ? static_cast<uint16_t>(sign | ((e - 112) << 10)) : 0;
        }
        return built;
    }();
    return *tables;
}

// Built before the player starts, so the first converter call never pays for it.
[[maybe_unused]] const ImageHalfTables& gImageHalfTablesAtStart = GetImageHalfTables();
} // namespace

float HalfToFloat(uint16_t half)
{
    return GetImageHalfTables().toFloat[half];
}

uint16_t FloatToHalf(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    if ((bits & 0x7FFFFFFF) == 0)
        return 0;
    const uint32_t mantissa = bits & 0x7FFFFF;
    // 1.0 finds entry 0x3C00 and adds nothing. Entries in range are at least 0x400, so 0 is free
    // to mean that the branches below must decide.
    if (const uint16_t entry = GetImageHalfTables().exponent[bits >> 23]; entry != 0)
        return static_cast<uint16_t>(entry + ((mantissa + 0x1000) >> 13)); // a carry raises the exponent
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
    if (exponent < 102)
        return 0;
    if (exponent <= 112)
    {
        // Builds a subnormal half. 2^-25 has exponent 102 and becomes 0x1000, whose set rounding
        // bit lifts it to 0x0001; smaller values returned 0 above.
        uint32_t m = (mantissa | 0x800000) >> (113 - exponent);
        if (m & 0x1000)
            m += 0x2000;
        return static_cast<uint16_t>(sign | (m >> 13));
    }
    if (exponent == 255)
        return static_cast<uint16_t>(sign | 0x7C00 | (mantissa >> 13));
    // Exponents 142-254: the largest finite halves, or infinity once rounding carries into 31.
    const uint32_t rounded = ((exponent - 112) << 10) + ((mantissa + 0x1000) >> 13);
    // 65504 gives 0x7BFF and stays finite; 65520 carries to 0x7C00.
    if (rounded >= 0x7C00)
        return static_cast<uint16_t>(sign | 0x7C00);
    return static_cast<uint16_t>(sign | rounded);
}
