#include "Runtime/Particles/Modules/MinMaxCurveIntegral.h"
#include "Runtime/Particles/Modules/SegmentedCurve.h"
#include "Runtime/Particles/Modules/SolveCubic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
AnimationCurve KeysCurve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

Keyframe SlopedKey(float time, float value, float inSlope, float outSlope)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

MinMaxCurve KeysParameter(const AnimationCurve& keys, float scalar = 1.0f)
{
    MinMaxCurve curve(scalar);
    curve.minMaxState = kMinMaxCurveCurve;
    curve.maxCurve = keys;
    curve.isOptimized = curve.BuildOptimized();
    return curve;
}
} // namespace

TEST(SolveCubicTests, RootsOfCubicsQuadraticsAndLines)
{
    struct Case
    {
        float a, b, c, d;
        std::vector<float> roots;
    };
    const Case cases[] = {
        {1.0f, -6.0f, 11.0f, -6.0f, {1.0f, 2.0f, 3.0f}}, // three real roots (the trigonometric form)
        {1.0f, 0.0f, 0.0f, -8.0f, {2.0f}}, // one real root
        {2.0f, 0.0f, 0.0f, 2.0f, {-1.0f}}, // x^3 + 1: the cube root that is 0 is not the root
        {1.0f, 0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}}, // triple root at 0
        {0.00005f, 1.0f, -3.0f, 2.0f, {1.0f, 2.0f}}, // |a| below 1e-4: the quadratic
        {0.0f, 0.0f, 2.0f, -1.0f, {0.5f}}, // the line
        {0.0f, 1.0f, 0.0f, 1.0f, {}}, // no real root
        {0.0f, 0.0f, 0.0f, 1.0f, {}}, // degenerate
    };
    for (const Case& c : cases)
    {
        const CubicRoots found = SolveCubic(c.a, c.b, c.c, c.d);
        std::vector<float> roots(found.roots, found.roots + found.count);
        std::sort(roots.begin(), roots.end());
        // Repeated roots may come back once or repeated; compare the distinct values.
        roots.erase(std::unique(roots.begin(), roots.end(), [](float p, float q) { return std::fabs(p - q) < 1e-3f; }),
            roots.end());
        std::vector<float> expected = c.roots;
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        ASSERT_EQ(roots.size(), expected.size()) << c.a << " " << c.b << " " << c.c << " " << c.d;
        for (size_t i = 0; i < roots.size(); ++i)
            EXPECT_NEAR(roots[i], expected[i], 1e-3f) << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
}

TEST(CurveIntegrationTests, TwoSegmentIntegralsOfAConstantAndAtTheSplit)
{
    TwoSegmentCurve once;
    ASSERT_TRUE(once.BuildConstant(1.0f));
    TwoSegmentCurve twice = once;
    once.Integrate();
    twice.DoubleIntegrate();
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        EXPECT_FLOAT_EQ(once.EvaluateIntegral(t), t);
        EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegral(t), t * t / 2.0f);
    }
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegral(0.5f), 0.125f);

    // Split at 0.5: 1 then 3. Position at 0.75 = segment 0 to the split (0.125), the velocity at
    // the split carried 0.25 (0.25 * 0.5), and segment 1 over 0.25 (3 * 0.25^2 / 2).
    TwoSegmentCurve split;
    split.segments[0] = {0.0f, 0.0f, 0.0f, 1.0f};
    split.segments[1] = {0.0f, 0.0f, 0.0f, 3.0f};
    split.splitTime = 0.5f;
    TwoSegmentCurve splitTwice = split;
    splitTwice.DoubleIntegrate();
    EXPECT_FLOAT_EQ(splitTwice.splitIntegral, 0.5f);
    EXPECT_FLOAT_EQ(splitTwice.EvaluateDoubleIntegral(0.75f), 0.125f + 0.25f * 0.5f + 3.0f * 0.0625f / 2.0f);
    split.Integrate();
    EXPECT_FLOAT_EQ(split.EvaluateIntegral(0.75f), 0.5f + 0.75f);
}

TEST(CurveIntegrationTests, SegmentedFormsAddFlatEndsAndHoldTheirValuePastTheLastEnd)
{
    // Keys at 0.25 and 0.75 rising 2 -> 4 linearly: flat 2, the ramp, flat 4.
    const AnimationCurve ramp = KeysCurve({SlopedKey(0.25f, 2.0f, 4.0f, 4.0f), SlopedKey(0.75f, 4.0f, 4.0f, 4.0f)});
    SegmentedCurve once;
    ASSERT_TRUE(once.Build(ramp, 1.0f));
    ASSERT_EQ(once.segmentCount, 3);
    EXPECT_EQ(once.endTimes[0], 0.25f);
    EXPECT_EQ(once.endTimes[2], 1.01f);
    SegmentedCurve twice = once;
    once.Integrate();
    twice.DoubleIntegrate();
    // Integral: 0.5 over the first flat, 1.5 over the ramp, then 4 per unit.
    EXPECT_FLOAT_EQ(once.EvaluateIntegral(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(once.EvaluateIntegral(0.75f), 2.0f);
    EXPECT_FLOAT_EQ(once.EvaluateIntegral(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(once.EvaluateIntegral(1.005f), 3.02f) << "inside the last segment";
    // Past every end time the value at 1.01 holds (a made-up 1.0 would be a jump back).
    EXPECT_FLOAT_EQ(once.EvaluateIntegral(1.02f), once.EvaluateIntegral(1.01f));
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegral(1.02f), twice.EvaluateDoubleIntegral(1.01f));
    EXPECT_FLOAT_EQ(twice.EvaluateDoubleIntegral(0.25f), 2.0f * 0.0625f / 2.0f);

    // No key is the zero curve; one key its constant.
    SegmentedCurve single;
    single.Build(KeysCurve({SlopedKey(0.3f, 5.0f, 0.0f, 0.0f)}), 2.0f);
    single.Integrate();
    EXPECT_FLOAT_EQ(single.EvaluateIntegral(0.5f), 5.0f);
}

TEST(CurveIntegrationTests, RangesOfValuesIntegralsAndDoubleIntegrals)
{
    // Values: ordered also for a negative scalar.
    const MinMaxCurve rising
        = KeysParameter(KeysCurve({SlopedKey(0.0f, 1.0f, 2.0f, 2.0f), SlopedKey(1.0f, 3.0f, 2.0f, 2.0f)}), -2.0f);
    EXPECT_EQ(rising.GetRange(), std::make_pair(-6.0f, -2.0f));

    // The integral ranges always hold 0, also for a curve positive everywhere.
    const std::pair<float, float> integral = rising.GetIntegralRange();
    EXPECT_FLOAT_EQ(integral.first, -4.0f);
    EXPECT_EQ(integral.second, 0.0f);
    const MinMaxCurve two(2.0f);
    const std::pair<float, float> doubleIntegral = two.GetDoubleIntegralRange();
    EXPECT_EQ(doubleIntegral.first, 0.0f);
    // The last sample falls at 1.0000001.
    EXPECT_NEAR(doubleIntegral.second, 1.0f, 1e-6f);
    EXPECT_GT(doubleIntegral.second, 1.0f);

    // A curve that dips below 0 and back: the integral's low point is where the curve crosses 0.
    const MinMaxCurve dip = KeysParameter(KeysCurve(
        {SlopedKey(0.0f, -1.0f, 0.0f, 0.0f), SlopedKey(0.5f, 0.0f, 4.0f, 4.0f), SlopedKey(1.0f, 1.0f, 0.0f, 0.0f)}));
    ASSERT_TRUE(dip.isOptimized);
    MinMaxCurveIntegral dipIntegral;
    dipIntegral.Build(dip, true, MinMaxCurveIntegral::kIntegral);
    const std::pair<float, float> dipRange = dip.GetIntegralRange();
    EXPECT_FLOAT_EQ(dipRange.first, dipIntegral.EvaluateMax(0.5f));
    EXPECT_LT(dipRange.first, dipIntegral.EvaluateMax(0.45f));
    EXPECT_LT(dipRange.first, dipIntegral.EvaluateMax(0.55f));
    EXPECT_EQ(dipRange.second, 0.0f);

    // A long curve takes the segmented forms and finds the same extremes.
    MinMaxCurve slow = dip;
    slow.isOptimized = false;
    const std::pair<float, float> slowRange = slow.GetIntegralRange();
    EXPECT_NEAR(slowRange.first, dipRange.first, 1e-5f);
}

// The integrals of a few curves at a few times. With RADIR_CURVE_INTEGRALS set it also prints the
// curves' keys and the integrals, one line per time, for CurveIntegrals.py, which recomputes them
// with scipy.integrate.quad.
TEST(CurveIntegrationTests, IntegralsMatchTheirDerivativesBothForms)
{
    const bool print = std::getenv("RADIR_CURVE_INTEGRALS") != nullptr;
    const AnimationCurve curves[] = {
        KeysCurve({SlopedKey(0.0f, 0.0f, 3.0f, 3.0f), SlopedKey(1.0f, 1.0f, -1.0f, -1.0f)}),
        KeysCurve({SlopedKey(0.0f, 2.0f, 0.0f, -5.0f), SlopedKey(0.4f, -1.0f, 1.0f, 1.0f),
            SlopedKey(1.0f, 0.5f, 2.0f, 0.0f)}),
        KeysCurve({SlopedKey(0.1f, 1.0f, 0.0f, 0.0f), SlopedKey(0.3f, -2.0f, 0.0f, 0.0f),
            SlopedKey(0.6f, 3.0f, 4.0f, 4.0f), SlopedKey(0.9f, 0.0f, 0.0f, 0.0f)}),
    };
    for (size_t c = 0; c < std::size(curves); ++c)
    {
        const MinMaxCurve curve = KeysParameter(curves[c], 1.5f);
        for (bool polynomial : {true, false})
        {
            if (polynomial && !curve.isOptimized)
                continue;
            MinMaxCurveIntegral once, twice;
            once.Build(curve, polynomial, MinMaxCurveIntegral::kIntegral);
            twice.Build(curve, polynomial, MinMaxCurveIntegral::kDoubleIntegral);
            // Central differences of the integral give the curve, of the double integral the integral.
            for (float t : {0.05f, 0.2f, 0.35f, 0.5f, 0.7f, 0.95f})
            {
                const float h = 1e-3f;
                EXPECT_NEAR(
                    (once.EvaluateMax(t + h) - once.EvaluateMax(t - h)) / (2.0f * h), curve.Evaluate(t, 0.0f), 2e-2f)
                    << c << " " << t;
                EXPECT_NEAR(
                    (twice.EvaluateMax(t + h) - twice.EvaluateMax(t - h)) / (2.0f * h), once.EvaluateMax(t), 2e-2f)
                    << c << " " << t;
                if (print)
                {
                    std::printf("integral %zu %d %.9g %.9g %.9g\n", c, int(polynomial), double(t),
                        double(once.EvaluateMax(t)), double(twice.EvaluateMax(t)));
                }
            }
        }
        if (print)
        {
            for (const Keyframe& key : curves[c].GetKeys())
            {
                std::printf("key %zu %.9g %.9g %.9g %.9g %.9g\n", c, double(key.time), double(key.value),
                    double(key.inSlope), double(key.outSlope), 1.5);
            }
        }
    }
}
