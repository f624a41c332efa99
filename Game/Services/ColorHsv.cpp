/*
 * Converts colours to hue, saturation and value and back by splitting the hue circle into six
 * sectors of 60 degrees. WithSaturation chains both conversions, replacing only the saturation
 * between them.
 */
#include "Game/Services/ColorHsv.h"

#include <algorithm>
#include <cmath>

namespace Game
{
Hsv ColorHsv::RgbToHsv(float red, float green, float blue)
{
    const float largest = std::max({red, green, blue});
    // Black leaves here, before the saturation's division by the largest channel.
    if (largest == 0.0f)
        return Hsv {0.0f, 0.0f, 0.0f};
    const float delta = largest - std::min({red, green, blue});
    if (delta == 0.0f)
        return Hsv {0.0f, 0.0f, largest};
    float hue;
    if (red == largest)
        hue = (green - blue) / delta;
    else if (green == largest)
        hue = 2.0f + (blue - red) / delta;
    else
        hue = 4.0f + (red - green) / delta;
    hue *= 60.0f;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5, then -30, then 330.
    if (hue < 0.0f)
        hue += 360.0f;
    return Hsv {hue, delta / largest, largest};
}

RadirEngine::Color ColorHsv::HsvToRgb(float hue, float saturation, float value)
{
    const float v = value;
    // The remainder of an infinite hue is not a number, and converting that to the int sector
    // would be undefined.
    if (!std::isfinite(hue))
        return RadirEngine::Color {v, v, v, 1.0f};
    // The remainder, not repeated steps of 360: a huge hue would take for ever to come down.
    float h = std::fmod(hue, 360.0f);
    if (h < 0.0f)
        h += 360.0f;
    h /= 60.0f;
    const float sector = std::floor(h);
    const float f = h - sector;
    const float p = (1.0f - saturation) * v;
    const float q = (1.0f - f * saturation) * v;
    const float t = (1.0f - (1.0f - f) * saturation) * v;
    switch (static_cast<int>(sector))
    {
    case 0:
    // A tiny negative hue plus 360 can round to exactly 360; f is then 0 and t equals p, the same
    // red as hue 0.
    case 6:
        return {v, t, p, 1.0f};
    case 1:
        return {q, v, p, 1.0f};
    case 2:
        return {p, v, t, 1.0f};
    case 3:
        return {p, q, v, 1.0f};
    case 4:
        return {t, p, v, 1.0f};
    case 5:
    case -1:
        return {v, p, q, 1.0f};
    default:
        return {v, v, v, 1.0f};
    }
}

RadirEngine::Color ColorHsv::WithSaturation(RadirEngine::Color colour, float saturation)
{
    const Hsv hsv = RgbToHsv(colour.r, colour.g, colour.b);
    // Grey arrives with hue 0, so raising its saturation turns it red: 0.5 grey at saturation 1
    // becomes (0.5, 0, 0).
    return HsvToRgb(hsv.h, saturation, hsv.v);
}
} // namespace Game
