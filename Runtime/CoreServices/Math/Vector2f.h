/*
 * Provides a two-float value type whose operators work per component and return new values, with
 * the compound forms changing the left side in place. Dot is the base for both magnitude
 * functions. Equality comes in two kinds: operator== is exact, while CompareApproximately allows a
 * tolerance that grows with the values.
 */
#pragma once

#include <cmath>

struct Vector2f
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2f() = default;
    constexpr Vector2f(float inX, float inY)
        : x(inX)
        , y(inY)
    {
    }

    // Indexing steps from x through adjacent floats, so i must be 0 or 1 and y must stay directly
    // after x.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector2f& operator+=(const Vector2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    // s is a copy, so v *= v.x scales both components by the original x.
    Vector2f& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    bool operator==(const Vector2f& v) const = default;
};
static_assert(sizeof(Vector2f) == 8);

inline Vector2f operator+(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x + b.x, a.y + b.y);
}
inline Vector2f operator-(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}
inline Vector2f operator-(const Vector2f& v)
{
    return Vector2f(-v.x, -v.y);
}
inline Vector2f operator*(const Vector2f& v, float s)
{
    return Vector2f(v.x * s, v.y * s);
}
inline Vector2f operator*(float s, const Vector2f& v)
{
    return Vector2f(v.x * s, v.y * s);
}
inline Vector2f operator/(const Vector2f& v, float s)
{
    return Vector2f(v.x / s, v.y / s);
}

inline float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}
inline float SqrMagnitude(const Vector2f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector2f& v)
{
    return std::sqrt(Dot(v, v));
}
inline Vector2f Scale(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x * b.x, a.y * b.y);
}

// std::fmax's answer (a NaN loses to a number), without its library call: every layout value
// written is compared first.
inline float MaxOfNumbers(float a, float b)
{
    // A NaN in a makes a > b false and yields b; the isnan test covers a NaN in b.
    return a > b || std::isnan(b) ? a : b;
}

// Per component: |b - a| < max(1e-6 * max(|a|, |b|), 8e-5).
inline bool CompareApproximately(const Vector2f& a, const Vector2f& b)
{
    for (int i = 0; i < 2; ++i)
    {
        // The fixed 8e-5 rules up to a magnitude of 80; at 100 the relative part takes over with
        // 1e-4.
        const float tolerance = MaxOfNumbers(1e-6f * MaxOfNumbers(std::fabs(a[i]), std::fabs(b[i])), 8e-5f);
        // Written as a negated less-than so that a NaN difference, including that of two equal
        // infinities, counts as unequal.
        if (!(std::fabs(b[i] - a[i]) < tolerance))
            return false;
    }
    return true;
}
