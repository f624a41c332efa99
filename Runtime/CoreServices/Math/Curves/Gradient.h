#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include <cstdint>

// A colour over time in [0, 1]: up to eight colour keys (r, g, b of each key) and up to eight alpha
// keys (a of each key), each with a 16-bit time (65535 = 1), sorted by time and interpolated
// linearly in 8-bit fixed point.
class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    Gradient();
    ~Gradient() = default;

    ColorRGBAf Evaluate(float t) const;
    // The colour at a time on the 0-65535 scale, as bytes.
    ColorRGBA32 EvaluateAtTime(uint32_t time) const;

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};
static_assert(sizeof(Gradient) == 66);

// A gradient flattened for sampling without searching: the union of its key times with the colour
// at each, and for each interval the reciprocal of its length in 24-bit fixed point.
struct OptimizedGradient
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    uint32_t reciprocalSteps[15];
    int32_t count;
};
static_assert(sizeof(OptimizedGradient) == 192);

void BuildOptimizedGradient(const Gradient& gradient, OptimizedGradient& out);
