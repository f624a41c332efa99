#include "Runtime/GlobalIllumination/GIAmbientColors.h"

#include "Runtime/Cameras/Settings/RenderSettings.h"

#include <cmath>

namespace
{
ColorRGBAf ScaledLinear(const ColorRGBAf& color, float intensity)
{
    return ColorRGBAf(GammaToLinearChannel(color.r * intensity), GammaToLinearChannel(color.g * intensity),
        GammaToLinearChannel(color.b * intensity), color.a * intensity);
}
} // namespace

float GammaToLinearChannel(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    return std::pow(value, 2.2f);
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
