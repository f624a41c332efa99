/*
 * Picks the decode vector for a texture from its usage mode and colour space. The scaled variant
 * works the intensity into the multiplier for the modes it handles and leaves the rest to the
 * plain one.
 */
#include "Runtime/Texturing/TextureDecodeValues.h"

#include "Runtime/ShaderSystem/ShaderColorSpace.h"

namespace
{
// Exactly the single-precision constants shaders were built against: 0.01, 2^2.2 and 5^2.2.
constexpr float kDecodeNoExponent = 0.01f;
constexpr float kDecodeDoubleLinear = 4.5947938f;
constexpr float kDecodeRangeLinear = 34.493244f;
} // namespace

Vector4f GetTextureDecodeValues(int usageMode, int linear)
{
    switch (usageMode)
    {
    case 1:
    case 7:
        return Vector4f(linear ? kDecodeDoubleLinear : 2.0f, kDecodeNoExponent, 0.0f, 0.0f);
    case 2:
    case 5:
        return linear ? Vector4f(kDecodeRangeLinear, 2.2f, 0.0f, 0.0f) : Vector4f(5.0f, 1.0f, 0.0f, 0.0f);
    case 4:
        // Maps 0..1 to -1..1 in either colour space: 2 * 0.5 - 1 = 0.
        return Vector4f(2.0f, kDecodeNoExponent, -1.0f, 0.0f);
    default:
        return Vector4f(1.0f, kDecodeNoExponent, 0.0f, 0.0f);
    }
}

Vector4f GetTextureDecodeValuesScaled(int usageMode, int linear, float intensity)
{
    switch (usageMode)
    {
    case 0:
        return Vector4f(linear ? GammaToLinearSpace(intensity) : intensity, kDecodeNoExponent, 0.0f, 0.0f);
    case 1:
    case 7:
        return Vector4f(
            linear ? GammaToLinearSpace(2.0f * intensity) : 2.0f * intensity, kDecodeNoExponent, 0.0f, 0.0f);
    case 2:
    case 5:
        // Only the intensity is converted, as the range constant is linear already. In gamma,
        // intensity 0.5 gives a multiplier of 2.5.
        return linear ? Vector4f(GammaToLinearSpace(intensity) * kDecodeRangeLinear, 2.2f, 0.0f, 0.0f)
                      : Vector4f(5.0f * intensity, 1.0f, 0.0f, 0.0f);
    default:
        return GetTextureDecodeValues(usageMode, linear);
    }
}
