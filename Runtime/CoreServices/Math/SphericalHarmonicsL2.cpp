/*
 * Accumulates light from several sources into one set of 27 coefficients, which the whole-array
 * loops treat as flat and the per-channel methods reach through GetCoefficient. Apart from
 * SetZero, each method adds to what is already there, so a reused object has to be cleared first.
 * Nothing is clamped, and a negative weight subtracts.
 */
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"

void SphericalHarmonicsL2::SetZero()
{
    for (float& coefficient : sh)
        coefficient = 0.0f;
}

void SphericalHarmonicsL2::Add(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kCoefficientCount * kChannelCount; ++i)
        sh[i] += other.sh[i];
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kCoefficientCount * kChannelCount; ++i)
        sh[i] += other.sh[i] * weight;
}

void SphericalHarmonicsL2::AddWeightedL1(const Vector4f channels[3], float weight)
{
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        // (k, p, q, r): the constant, then x, y and z, which sit at 3, 1 and 2 here.
        const Vector4f& l1 = channels[channel];
        // With weight 0.5, (0.5, 0.1, 0.2, 0.3) adds 0.25, 0.2, 0.3 and 0.1 to coefficients 0 to
        // 3; 4 to 8 stay as they are.
        GetCoefficient(channel, 0) += l1.x * weight;
        GetCoefficient(channel, 1) += 2.0f * l1.z * weight;
        GetCoefficient(channel, 2) += 2.0f * l1.w * weight;
        GetCoefficient(channel, 3) += 2.0f * l1.y * weight;
    }
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& color)
{
    for (int channel = 0; channel < kChannelCount; ++channel)
        GetCoefficient(channel, 0) += color[channel];
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color)
{
    const float x = direction.x, y = direction.y, z = direction.z;
    // Basis value times the convolution weight of each coefficient; 2.956793 normalises a light of
    // intensity one.
    const float basis[kCoefficientCount]
        = {0.2820948f, -0.48860252f * y, 0.48860252f * z, -0.48860252f * x, 1.0925485f * x * y, -1.0925485f * y * z,
            0.94617468f * (z * z - 0.33333334f), -1.0925485f * x * z, 0.54627424f * (x * x - y * y)};
    // The minus signs here cancel those in basis, so a white light along +y adds about +0.47 to
    // coefficient 1 and, whatever its direction, about 0.235 to coefficient 0.
    const float weights[kCoefficientCount] = {0.28209478f, -0.32573497f, 0.32573497f, -0.32573497f, 0.27313709f,
        -0.27313709f, 0.078847893f, -0.27313709f, 0.13656854f};
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        const float scale = color[channel] * 2.956793f;
        for (int i = 0; i < kCoefficientCount; ++i)
            GetCoefficient(channel, i) += scale * basis[i] * weights[i];
    }
}
