#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

// Second-order spherical-harmonics lighting: nine coefficients per colour channel, red's first,
// then green's, then blue's. Within a channel: 0 constant, 1 y, 2 z, 3 x, 4 xy, 5 yz, 6 z^2 term,
// 7 xz, 8 x^2 - y^2.
struct SphericalHarmonicsL2
{
    static constexpr int kCoefficientCount = 9;
    static constexpr int kChannelCount = 3;

    float sh[kCoefficientCount * kChannelCount] = {};

    float& GetCoefficient(int channel, int index) { return sh[channel * kCoefficientCount + index]; }
    float GetCoefficient(int channel, int index) const { return sh[channel * kCoefficientCount + index]; }

    void SetZero();
    void Add(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // One (constant, x, y, z) vector per channel, as an L1 probe stores them.
    void AddWeightedL1(const Vector4f channels[3], float weight);
    void AddAmbient(const ColorRGBAf& color);
    // The direction is expected to be unit length.
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);

    bool operator==(const SphericalHarmonicsL2& other) const = default;
};
static_assert(sizeof(SphericalHarmonicsL2) == 108);
