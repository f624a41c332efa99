#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

class RenderSettings;

// Gamma to linear for one channel: <= 0.04045 -> c / 12.92; below 1 -> ((c + 0.055) / 1.055)^2.4;
// exactly 1 -> 1; above 1 -> c^2.2.
float GammaToLinearChannel(float value);
// Linear to gamma for one channel: <= 0 -> 0; <= 0.0031308 -> c x 12.92; below 1 ->
// 1.055 x c^(1/2.4) - 0.055; exactly 1 -> 1; above 1 -> c^(1/2.2).
float LinearToGammaChannel(float value);
// The ambient colours scaled by "m_AmbientIntensity", red, green and blue then made linear
// (alpha only scaled).
ColorRGBAf GetAmbientSkyColorLinear(const RenderSettings& settings);
ColorRGBAf GetAmbientEquatorColorLinear(const RenderSettings& settings);
ColorRGBAf GetAmbientGroundColorLinear(const RenderSettings& settings);
// The ambient colours scaled by "m_AmbientIntensity", alpha too, with no conversion.
ColorRGBAf GetAmbientSkyColorScaled(const RenderSettings& settings);
ColorRGBAf GetAmbientEquatorColorScaled(const RenderSettings& settings);
ColorRGBAf GetAmbientGroundColorScaled(const RenderSettings& settings);
