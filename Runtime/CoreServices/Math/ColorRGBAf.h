/*
 * A four-float colour with componentwise arithmetic that neither clamps nor treats alpha
 * specially. A default colour has alpha 0, while one built from three values has alpha 1.
 */
#pragma once

struct ColorRGBAf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f)
        : r(inR)
        , g(inG)
        , b(inB)
        , a(inA)
    {
    }

    /* Relies on the four floats lying back to back; i must be 0 to 3. */
    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }

    bool operator==(const ColorRGBAf& c) const = default;
};
static_assert(sizeof(ColorRGBAf) == 16);

inline ColorRGBAf operator+(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
}
inline ColorRGBAf operator*(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}
