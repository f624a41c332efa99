#include "Runtime/CoreServices/Math/Curves/Gradient.h"

#include <algorithm>
#include <cmath>

namespace
{
// Stored counts are not trusted: a damaged one must not read past the key arrays.
int UsableKeyCount(uint8_t stored)
{
    return std::min<int>(stored, Gradient::kMaxKeys);
}

// Locates time among the key times and returns the interpolation fraction in 1/256 steps (0 to
// 256) from key index to key index + 1.
int FindKeyPair(const uint16_t* times, int count, uint32_t time, int& index)
{
    const uint32_t clamped = std::clamp<uint32_t>(time, times[0], std::max(times[0], times[count - 1]));
    index = count - 2;
    for (int i = 0; i < count - 1; ++i)
    {
        if (times[i + 1] >= clamped)
        {
            index = i;
            break;
        }
    }
    const int64_t span = times[index + 1] != times[index] ? int64_t(times[index + 1]) - times[index] : 1;
    const int64_t fraction = ((int64_t(clamped) - times[index]) * 65536 / span) / 256;
    return static_cast<int>(std::clamp<int64_t>(fraction, 0, 256));
}

// a + floor((b - a) f / 256); the shift floors negative differences too.
uint8_t Interpolate(uint8_t a, uint8_t b, int fraction)
{
    return static_cast<uint8_t>(a + (((int(b) - int(a)) * fraction) >> 8));
}
} // namespace

Gradient::Gradient()
{
    const ColorRGBA32 white(255, 255, 255, 255);
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = i < 2 ? white : ColorRGBA32();
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

ColorRGBA32 Gradient::EvaluateAtTime(uint32_t time) const
{
    ColorRGBA32 result(255, 255, 255, 255);
    const int colorCount = UsableKeyCount(m_NumColorKeys);
    if (colorCount >= 2)
    {
        int index;
        const int fraction = FindKeyPair(m_ColorTimes, colorCount, time, index);
        // All four bytes: the alpha found here stands when there are too few alpha keys.
        for (int channel = 0; channel < 4; ++channel)
            result[channel] = Interpolate(m_Keys[index][channel], m_Keys[index + 1][channel], fraction);
    }

    const int alphaCount = UsableKeyCount(m_NumAlphaKeys);
    if (alphaCount >= 2)
    {
        int index;
        const int fraction = FindKeyPair(m_AlphaTimes, alphaCount, time, index);
        result.a = Interpolate(m_Keys[index].a, m_Keys[index + 1].a, fraction);
    }
    return result;
}

ColorRGBAf Gradient::Evaluate(float t) const
{
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    // NaN clamps to NaN; treat it as 0 rather than convert it to an integer.
    const uint32_t time = clamped == clamped ? static_cast<uint32_t>(std::floor(clamped * 65535.0f + 0.5f)) : 0;
    return EvaluateAtTime(time).ToColorRGBAf();
}

void BuildOptimizedGradient(const Gradient& gradient, OptimizedGradient& out)
{
    const int colorCount = UsableKeyCount(gradient.m_NumColorKeys);
    const int alphaCount = UsableKeyCount(gradient.m_NumAlphaKeys);
    uint32_t times[2 * Gradient::kMaxKeys];
    int count = 0;
    for (int i = 0; i < colorCount; ++i)
        times[count++] = gradient.m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[count++] = gradient.m_AlphaTimes[i];

    // Duplicates are overwritten by the last value and the count shrinks; the sort restores order.
    for (int i = 0; i < count; ++i)
    {
        for (int j = i + 1; j < count;)
        {
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }
    }
    std::sort(times, times + count);

    for (int j = 0; j < count; ++j)
    {
        out.colors[j] = gradient.EvaluateAtTime(times[j]);
        out.times[j] = times[j];
    }
    out.count = count;
    for (int j = 0; j + 1 < count; ++j)
    {
        const uint32_t span = times[j + 1] - times[j];
        out.reciprocalSteps[j] = 16777216u / (span != 0 ? span : 1u) + 1u;
    }
}

void Gradient::FixupKeyCountsAfterRead()
{
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}
