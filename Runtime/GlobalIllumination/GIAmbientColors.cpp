/*
 * Reads the three ambient colours from the render settings and returns them multiplied by the
 * ambient intensity, either just scaled or with red, green and blue also turned from gamma to
 * linear. Two local helpers do the arithmetic, so the sky, equator and ground variants differ only
 * in the colour they fetch. Nothing is cached.
 */
#include "Runtime/GlobalIllumination/GIAmbientColors.h"

#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

namespace
{
ColorRGBAf ScaledLinear(const ColorRGBAf& color, float intensity)
{
    // The intensity goes in before the conversion, and the order matters: 0.5 at intensity 2
    // becomes 1.0 and stays 1.0, whereas converting first would give about 0.214 x 2 = 0.43.
    return ColorRGBAf(GammaToLinearChannel(color.r * intensity), GammaToLinearChannel(color.g * intensity),
        GammaToLinearChannel(color.b * intensity), color.a * intensity);
}

ColorRGBAf Scaled(const ColorRGBAf& color, float intensity)
{
    return ColorRGBAf(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity);
}
} // namespace

float GammaToLinearChannel(float value)
{
    return GammaToLinearSpace(value);
}

float LinearToGammaChannel(float value)
{
    return LinearToGammaSpace(value);
}

ColorRGBAf GetAmbientSkyColorLinear(const RenderSettings& settings)
{
    return ScaledLinear(settings.GetAmbientSkyColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientEquatorColorLinear(const RenderSettings& settings)
{
    return ScaledLinear(settings.GetAmbientEquatorColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientGroundColorLinear(const RenderSettings& settings)
{
    return ScaledLinear(settings.GetAmbientGroundColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientSkyColorScaled(const RenderSettings& settings)
{
    return Scaled(settings.GetAmbientSkyColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientEquatorColorScaled(const RenderSettings& settings)
{
    return Scaled(settings.GetAmbientEquatorColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientGroundColorScaled(const RenderSettings& settings)
{
    return Scaled(settings.GetAmbientGroundColor(), settings.GetAmbientIntensity());
}
