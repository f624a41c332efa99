#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include <cstdint>

// Four bytes in the order r, g, b, a.
struct ColorRGBA32
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA)
        : r(inR)
        , g(inG)
        , b(inB)
        , a(inA)
    {
    }

    uint8_t& operator[](int i) { return (&r)[i]; }
    const uint8_t& operator[](int i) const { return (&r)[i]; }

    // Each channel clamped to 0..1, scaled to 255 and rounded half up.
    static ColorRGBA32 FromColorRGBAf(const ColorRGBAf& c)
    {
        return ColorRGBA32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    }
    ColorRGBAf ToColorRGBAf() const { return ColorRGBAf(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    bool operator==(const ColorRGBA32& c) const = default;

private:
    // NaN fails both comparisons and lands on 0.
    static uint8_t ToByte(float v) { return uint8_t((v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f + 0.5f); }
};
static_assert(sizeof(ColorRGBA32) == 4);
