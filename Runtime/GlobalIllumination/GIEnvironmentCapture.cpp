#include "Runtime/GlobalIllumination/GIEnvironmentCapture.h"

#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"

#include <algorithm>

namespace
{
constexpr int kFaceCount = 6;

void FillFace(float* buffer, int res, int face, const ColorRGBAf& color)
{
    float* texel = buffer + size_t(face) * size_t(res) * size_t(res) * 4;
    for (int i = 0; i < res * res; ++i, texel += 4)
    {
        texel[0] = color.r;
        texel[1] = color.g;
        texel[2] = color.b;
        texel[3] = color.a;
    }
}

// The colour as an 8-bit texel read back and made linear, alpha 1.
ColorRGBAf ThroughEightBits(const ColorRGBAf& color)
{
    ColorRGBAf linear(0.0f, 0.0f, 0.0f, 1.0f);
    for (int channel = 0; channel < 3; ++channel)
    {
        const int byte = int(std::clamp(color[channel], 0.0f, 1.0f) * 255.0f + 0.5f);
        linear[channel] = GammaToLinearChannel(1.0f / 255.0f * float(byte));
    }
    return linear;
}

ColorRGBAf Scaled(const ColorRGBAf& color, float intensity)
{
    return ColorRGBAf(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
}
} // namespace

bool CaptureEnvironmentLighting(const RenderSettings& settings, int res, float* buffer)
{
    if (buffer == nullptr || res <= 0)
        return false;
    const int mode = settings.GetAmbientMode();
    if (mode == 0 && settings.GetSkyboxMaterial() != nullptr)
        return false;
    if (mode == 1)
    {
        const float intensity = settings.GetAmbientIntensity();
        const ColorRGBAf sky = ThroughEightBits(Scaled(settings.GetAmbientSkyColor(), intensity));
        const ColorRGBAf equator = ThroughEightBits(Scaled(settings.GetAmbientEquatorColor(), intensity));
        const ColorRGBAf ground = ThroughEightBits(Scaled(settings.GetAmbientGroundColor(), intensity));
        const ColorRGBAf faces[kFaceCount] = {equator, equator, sky, ground, equator, equator};
        for (int face = 0; face < kFaceCount; ++face)
            FillFace(buffer, res, face, faces[face]);
        return true;
    }
    const ColorRGBAf sky = GetAmbientSkyColorLinear(settings);
    for (int face = 0; face < kFaceCount; ++face)
        FillFace(buffer, res, face, sky);
    return true;
}

bool CaptureEnvironmentLighting(int res, float* buffer)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr && CaptureEnvironmentLighting(*settings, res, buffer);
}
