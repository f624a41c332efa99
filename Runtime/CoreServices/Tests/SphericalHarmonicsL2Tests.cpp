/*
 * Checks how directional light, ambient colour and weighted sums accumulate into nine coefficients
 * for each of three colour channels. Expected values are written as products of their factors, so
 * a wrong constant or sign shows up in the coefficient it belongs to.
 */
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"

#include <gtest/gtest.h>

TEST(SphericalHarmonicsL2, DirectionalLightAlongZTouchesOnlyZonalRedCoefficients)
{
    SphericalHarmonicsL2 sh;
    sh.AddDirectionalLight(Vector3f(0.0f, 0.0f, 1.0f), ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    for (int channel = 0; channel < 3; ++channel)
    {
        for (int i = 0; i < 9; ++i)
        {
            // Green and blue are zero in the light's colour, and with x and y zero only the
            // constant, z and z^2 terms remain.
            const bool touched = channel == 0 && (i == 0 || i == 2 || i == 6);
            EXPECT_EQ(sh.GetCoefficient(channel, i) != 0.0f, touched) << "channel " << channel << " index " << i;
        }
    }
    EXPECT_FLOAT_EQ(sh.GetCoefficient(0, 0), 2.956793f * 0.2820948f * 0.28209478f);
    EXPECT_FLOAT_EQ(sh.GetCoefficient(0, 2), 2.956793f * 0.48860252f * 0.32573497f);
    // The term is z^2 - 1/3, so z = 1 leaves 2/3 as its factor.
    EXPECT_FLOAT_EQ(sh.GetCoefficient(0, 6), 2.956793f * 0.94617468f * (1.0f - 0.33333334f) * 0.078847893f);
}

TEST(SphericalHarmonicsL2, DirectionalLightSignsFollowTheBasis)
{
    // Every weight carries the sign of its basis constant, so the products are positive along +x
    // for the constant, x and x^2 - y^2 terms.
    SphericalHarmonicsL2 sh;
    sh.AddDirectionalLight(Vector3f(1.0f, 0.0f, 0.0f), ColorRGBAf(0.0f, 0.0f, 2.0f, 1.0f));
    EXPECT_GT(sh.GetCoefficient(2, 3), 0.0f);
    EXPECT_GT(sh.GetCoefficient(2, 8), 0.0f);
    EXPECT_FLOAT_EQ(sh.GetCoefficient(2, 3), 2.0f * 2.956793f * 0.48860252f * 0.32573497f);
    // Index 1 follows y, which is zero for this direction.
    EXPECT_EQ(sh.GetCoefficient(2, 1), 0.0f);
    EXPECT_EQ(sh.GetCoefficient(0, 3), 0.0f);
}

TEST(SphericalHarmonicsL2, AmbientL1AndWeightedSums)
{
    SphericalHarmonicsL2 sh;
    sh.AddAmbient(ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FLOAT_EQ(sh.GetCoefficient(0, 0), 0.1f);
    EXPECT_FLOAT_EQ(sh.GetCoefficient(1, 0), 0.2f);
    EXPECT_FLOAT_EQ(sh.GetCoefficient(2, 0), 0.3f);

    // (k, p, q, r) lands as 0: k, 1: 2q, 2: 2r, 3: 2p.
    const Vector4f l1[3] = {{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    SphericalHarmonicsL2 probe;
    probe.AddWeightedL1(l1, 0.5f);
    // Weight 0.5 halves everything: 1 gives 0.5, 2 * 3 gives 3, 2 * 4 gives 4 and 2 * 2 gives 2.
    const float expectedRed[9] = {0.5f, 3.0f, 4.0f, 2.0f, 0, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(probe.GetCoefficient(0, i), expectedRed[i]) << i;

    SphericalHarmonicsL2 sum;
    sum.Add(sh);
    sum.AddWeighted(probe, 2.0f);
    // 0.1 from the ambient term plus 2 * 0.5 from the probe.
    EXPECT_FLOAT_EQ(sum.GetCoefficient(0, 0), 1.1f);
    EXPECT_FLOAT_EQ(sum.GetCoefficient(0, 1), 6.0f);
    // The probe's blue row is zero, so only the ambient value remains.
    EXPECT_FLOAT_EQ(sum.GetCoefficient(2, 0), 0.3f);

    sum.SetZero();
    EXPECT_EQ(sum, SphericalHarmonicsL2());
}
