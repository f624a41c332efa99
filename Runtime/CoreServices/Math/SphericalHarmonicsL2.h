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

    // Stored as 27 "float" fields "sh[ 0]" .. "sh[26]" (one-digit indices padded with a blank).
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[kCoefficientCount * kChannelCount] = {"sh[ 0]", "sh[ 1]", "sh[ 2]",
            "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]", "sh[ 9]", "sh[10]", "sh[11]", "sh[12]",
            "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]", "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]",
            "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < kCoefficientCount * kChannelCount; ++i)
            transfer.Transfer(sh[i], kNames[i]);
    }
};
static_assert(sizeof(SphericalHarmonicsL2) == 108);
