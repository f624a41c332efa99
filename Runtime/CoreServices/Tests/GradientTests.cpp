/*
 * Checks gradient evaluation at a float time and the merged key table built from the same
 * gradient. Colour and alpha keys share the m_Keys array but have separate time arrays and counts,
 * so most tests start from a red-to-blue gradient and change one of these. Key times are 16-bit
 * fractions, with 65535 standing for time 1. The later tests build the merged table and compare
 * its colours with direct evaluation.
 */
#include "Runtime/CoreServices/Math/Curves/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Gradient RedToBlue()
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA32(255, 0, 0, 255);
    gradient.m_Keys[1] = ColorRGBA32(0, 0, 255, 255);
    return gradient;
}

// The comparison is exact, so a channel has to land on a whole byte before it becomes a float:
// halfway from 255 to 0 must give 127 / 255, not 0.5.
void ExpectBytes(const ColorRGBAf& color, int r, int g, int b, int a)
{
    EXPECT_EQ(color.r, r / 255.0f);
    EXPECT_EQ(color.g, g / 255.0f);
    EXPECT_EQ(color.b, b / 255.0f);
    EXPECT_EQ(color.a, a / 255.0f);
}
} // namespace

TEST(Gradient, DefaultIsOpaqueWhite)
{
    const Gradient gradient;
    for (const float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f})
        ExpectBytes(gradient.Evaluate(t), 255, 255, 255, 255);
}

TEST(Gradient, FixedPointInterpolationRoundsDown)
{
    const Gradient gradient = RedToBlue();
    ExpectBytes(gradient.Evaluate(0.5f), 127, 0, 127, 255);
    ExpectBytes(gradient.Evaluate(0.0f), 255, 0, 0, 255);
    ExpectBytes(gradient.Evaluate(1.0f), 0, 0, 255, 255);
    ExpectBytes(gradient.Evaluate(-3.0f), 255, 0, 0, 255);
    // Not a number takes the first key, as times below 0 do.
    ExpectBytes(gradient.Evaluate(NAN), 255, 0, 0, 255);
}

TEST(Gradient, TimesOutsideTheKeysTakeTheEndColours)
{
    Gradient gradient = RedToBlue();
    gradient.m_ColorTimes[0] = 16384;
    gradient.m_ColorTimes[1] = 49151;
    // 0.1 is about 6553 in key time, before the first key at 16384; 0.9 is about 58981, past the
    // last at 49151.
    ExpectBytes(gradient.Evaluate(0.1f), 255, 0, 0, 255);
    ExpectBytes(gradient.Evaluate(0.9f), 0, 0, 255, 255);
}

TEST(Gradient, AlphaKeysInterpolateSeparately)
{
    Gradient gradient = RedToBlue();
    gradient.m_Keys[0].a = 0;
    gradient.m_Keys[1].a = 0;
    // Alpha key 2 lives in m_Keys[2].a although there is no third colour key: the colour of that
    // entry stays unused.
    gradient.m_Keys[2].a = 200;
    gradient.m_AlphaTimes[0] = 0;
    gradient.m_AlphaTimes[1] = 32768;
    gradient.m_AlphaTimes[2] = 65535;
    gradient.m_NumAlphaKeys = 3;
    // Time 0.25 is about 16383, between the alpha keys at 0 and 32768, which both hold 0.
    EXPECT_EQ(gradient.Evaluate(0.25f).a, 0.0f);
    ExpectBytes(gradient.Evaluate(1.0f), 0, 0, 255, 200);

    // With one alpha key the colour keys' alpha bytes stand.
    gradient.m_NumAlphaKeys = 1;
    gradient.m_Keys[1].a = 100;
    EXPECT_EQ(gradient.Evaluate(1.0f).a, 100 / 255.0f);
}

TEST(Gradient, KeysAtTheSameTimeDoNotDivideByZero)
{
    Gradient gradient = RedToBlue();
    gradient.m_ColorTimes[0] = 30000;
    gradient.m_ColorTimes[1] = 30000;
    gradient.m_Keys[2] = ColorRGBA32(0, 255, 0, 255);
    gradient.m_ColorTimes[2] = 60000;
    gradient.m_NumColorKeys = 3;
    // The first pair whose end reaches the time is the zero-length one: fraction 0, its first key.
    ExpectBytes(gradient.Evaluate(30000 / 65535.0f), 255, 0, 0, 255);
    ExpectBytes(gradient.Evaluate(0.0f), 255, 0, 0, 255);
    // 45000 is halfway from 30000 to 60000, so the second key's blue and the third key's green mix
    // at one half: 127.5 rounds down to 127.
    ExpectBytes(gradient.Evaluate(45000 / 65535.0f), 0, 127, 127, 255);
}

TEST(Gradient, DamagedKeyCountsStayInsideTheKeys)
{
    Gradient gradient = RedToBlue();
    gradient.m_NumColorKeys = 200;
    gradient.m_NumAlphaKeys = 255;
    // The colours are discarded: what matters is that evaluation copes with counts larger than the
    // key array.
    for (const float t : {0.0f, 0.5f, 1.0f})
        gradient.Evaluate(t);
    OptimizedGradient optimized;
    BuildOptimizedGradient(gradient, optimized);
    EXPECT_LE(optimized.count, 16);
}

TEST(Gradient, OptimizedGradientOfSharedTimes)
{
    OptimizedGradient optimized;
    BuildOptimizedGradient(RedToBlue(), optimized);
    ASSERT_EQ(optimized.count, 2);
    EXPECT_EQ(optimized.times[0], 0u);
    EXPECT_EQ(optimized.times[1], 65535u);
    // The step is 2^24 / 65535 = 256 in whole numbers, plus 1.
    EXPECT_EQ(optimized.reciprocalSteps[0], 257u);
    EXPECT_EQ(optimized.colors[0], ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(optimized.colors[1], ColorRGBA32(0, 0, 255, 255));
}

TEST(Gradient, OptimizedGradientMergesColourAndAlphaTimes)
{
    Gradient gradient = RedToBlue();
    gradient.m_Keys[1].a = 0;
    gradient.m_AlphaTimes[1] = 32768;
    gradient.m_ColorTimes[0] = 32768;
    gradient.m_ColorTimes[1] = 65535;
    // Colour times 32768, 65535 and alpha times 0, 32768: 32768 appears once.
    OptimizedGradient optimized;
    BuildOptimizedGradient(gradient, optimized);
    ASSERT_EQ(optimized.count, 3);
    const uint32_t expectedTimes[3] = {0, 32768, 65535};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(optimized.times[i], expectedTimes[i]);
        // Outside its own key range a channel holds its end value: at time 0 the colour is already
        // red, and at 65535 alpha is still the 0 it reached at 32768.
        EXPECT_EQ(optimized.colors[i], gradient.EvaluateAtTime(expectedTimes[i]));
    }
    // Both steps come to 513, since 2^24 / 32768 and 2^24 / 32767 are both 512 in whole numbers.
    EXPECT_EQ(optimized.reciprocalSteps[0], 16777216u / 32768u + 1u);
    EXPECT_EQ(optimized.reciprocalSteps[1], 16777216u / 32767u + 1u);
}
