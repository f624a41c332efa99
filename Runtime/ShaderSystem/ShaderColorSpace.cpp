/*
 * Holds the process-wide colour space flag and converts single components with the piecewise sRGB
 * curve, continued above 1 by a plain 2.2 power.
 */
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

#include <atomic>
#include <cmath>

namespace
{
// Written once on the main thread after the device exists; render jobs may read it.
std::atomic<int> s_ShaderColorSpace {0};
} // namespace

// Values other than 1 count as gamma.
void SetShaderColorSpace(int colorSpace)
{
    s_ShaderColorSpace.store(colorSpace == 1 ? 1 : 0, std::memory_order_relaxed);
}

bool IsLinearShaderColorSpace()
{
    return s_ShaderColorSpace.load(std::memory_order_relaxed) == 1;
}

// 0.5 becomes (0.555 / 1.055)^2.4, about 0.214; 2.0 becomes 2^2.2, about 4.59. Negative input
// stays on the linear segment and keeps its sign, whereas LinearToGammaSpace returns 0 for it.
float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 2.2f);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 1.0f / 2.2f);
}
