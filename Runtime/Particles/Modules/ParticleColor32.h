#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"

#include <bit>
#include <cstdint>

// Particle colours are ColorRGBA32 words (red in the lowest byte) worked two channels at a time
// with 8-bit factors: the even channels in 0x00FF00FF, the odd ones shifted down into it.
inline uint32_t PackColor32(ColorRGBA32 color)
{
    return std::bit_cast<uint32_t>(color);
}
inline ColorRGBA32 UnpackColor32(uint32_t word)
{
    return std::bit_cast<ColorRGBA32>(word);
}

// a toward b by f / 256, f in 0..256: 0 gives a, 256 gives b.
inline uint32_t LerpColor32(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t lo = ((a & 0x00FF00FFu) + ((((b & 0x00FF00FFu) - (a & 0x00FF00FFu)) * f) >> 8)) & 0x00FF00FFu;
    const uint32_t hi = ((a & 0xFF00FF00u) + f * (((b >> 8) & 0x00FF00FFu) - ((a >> 8) & 0x00FF00FFu))) & 0xFF00FF00u;
    return lo | hi;
}

// Each channel c * (g + 1) >> 8: white leaves c as it is, black gives 0.
inline uint32_t ModulateColor32(uint32_t c, uint32_t g)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((c >> shift) & 0xFFu) * (((g >> shift) & 0xFFu) + 1u) >> 8) << shift;
    return out;
}

// A time in [0, 1] on the gradients' 0..65535 scale; outside (and NaN) clamps to the ends.
inline uint32_t QuantizeGradientTime(float t)
{
    if (t > 1.0f)
        return 0xFFFFu;
    if (!(t >= 0.0f))
        return 0;
    return uint32_t(t * 65535.0f + 0.5f);
}

// The colour of a flattened gradient (OptimizedGradient, built by BuildOptimizedGradient) at a
// quantized time; fewer than two entries give white.
uint32_t EvaluateGradientLookup(const OptimizedGradient& lookup, uint32_t time);
