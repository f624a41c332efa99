#pragma once

#include "ScriptApi/Math/Color.h"

namespace Game
{
// Hue in degrees [0, 360), saturation and value in [0, 1] for colours within [0, 1].
struct Hsv
{
    float h;
    float s;
    float v;
};

// The game's shared conversions between red-green-blue and hue-saturation-value. Results are
// opaque: the source alpha never survives a round trip.
struct ColorHsv
{
    // Grey (equal channels) has no hue of its own: it reads as hue 0.
    static Hsv RgbToHsv(float red, float green, float blue);
    // Any hue is taken modulo 360; a hue that is not a finite number gives grey at the value.
    static RadirEngine::Color HsvToRgb(float hue, float saturation, float value);
    static RadirEngine::Color WithSaturation(RadirEngine::Color colour, float saturation);
};
} // namespace Game
