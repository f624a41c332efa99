/*
 * Checks keyframe curves by asking the same question along several paths: the cached evaluation,
 * the uncached one and the clamped one, which must agree wherever their rules coincide. The
 * helpers build curves from key lists, and the tests then cover interpolation, stepping, wrapping
 * and key lookup. Since a curve carries caches between calls, several tests evaluate first, then
 * edit the keys or change the wrap mode, and evaluate again to catch a stale answer. The last
 * tests cover damaged input and the vector and quaternion curves.
 */
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// As a slope this marks a step; as a key time or a query time it is a value the curve has to
// survive.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Hands the keys to Assign in the order listed, without AddKey's sorting and its refusal of
// duplicate times, so a test can also set up damaged data. The list is gone on return, so the
// curve has to hold its own copy.
AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys, InternalWrapMode pre = kInternalWrapModeClamp,
    InternalWrapMode post = kInternalWrapModeClamp)
{
    AnimationCurve curve;
    const std::vector<Keyframe> list(keys);
    curve.Assign(list.data(), list.data() + list.size());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// Both evaluations in one step, so that every query also checks the cached path against the
// direct Hermite basis.
float EvaluateChecked(AnimationCurve& curve, float t)
{
    const float cached = curve.Evaluate(t);
    EXPECT_NEAR(cached, curve.EvaluateWithoutCache(t), 1e-5f) << "t = " << t;
    return cached;
}
} // namespace

TEST(AnimationCurve, SmoothStepBetweenFlatKeys)
{
    // Flat slopes reduce the Hermite basis to 3t^2 - 2t^3, so 0.25 gives 0.1875 - 0.03125 =
    // 0.15625.
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    EXPECT_FLOAT_EQ(EvaluateChecked(curve, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EvaluateChecked(curve, 0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(EvaluateChecked(curve, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.EvaluateClamp(0.25f), 0.15625f);
}

TEST(AnimationCurve, InfiniteOutSlopeHoldsTheValueUntilTheNextKey)
{
    // The step covers times from 0 up to but not including 1; at exactly 1 the next key's value 5
    // applies.
    AnimationCurve curve = MakeCurve({Key(0, 2, 0, kInfinity), Key(1, 5), Key(2, 0)});
    for (const float t : {0.0f, 0.3f, 0.999f})
    {
        EXPECT_EQ(curve.Evaluate(t), 2.0f) << t;
        EXPECT_EQ(curve.EvaluateWithoutCache(t), 2.0f) << t;
        EXPECT_EQ(curve.EvaluateClamp(t), 2.0f) << t;
    }
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    // Only +infinity steps: a -infinity slope is an ordinary (if extreme) slope.
    AnimationCurve negative = MakeCurve({Key(0, 2, 0, -kInfinity), Key(1, 5)});
    // The result may be infinite or NaN here, and both count as different from 2; the check only
    // rules out the held value.
    EXPECT_NE(negative.EvaluateWithoutCache(0.5f), 2.0f);
}

TEST(AnimationCurve, WrapModes)
{
    struct Case
    {
        InternalWrapMode mode;
        float t;
        // The time between the keys that t must wrap to. With a length of 2, repeat takes -3.5 to
        // -3.5 + 4 = 0.5, while ping-pong runs 2.5 backwards to 4 - 2.5 = 1.5.
        float sameAs;
    };
    // Keys at 0 and 2, not symmetric, so a wrong wrap shows.
    const Case cases[] = {
        {kInternalWrapModeClamp, 7.0f, 2.0f},
        {kInternalWrapModeClamp, 2.0f, 2.0f},
        {kInternalWrapModeClamp, -3.0f, 0.0f},
        {kInternalWrapModeRepeat, 5.0f, 1.0f},
        {kInternalWrapModeRepeat, -1.0f, 1.0f},
        {kInternalWrapModeRepeat, 2.5f, 0.5f},
        {kInternalWrapModeRepeat, -3.5f, 0.5f},
        {kInternalWrapModePingPong, 3.0f, 1.0f},
        {kInternalWrapModePingPong, 5.0f, 1.0f},
        {kInternalWrapModePingPong, 4.5f, 0.5f},
        {kInternalWrapModePingPong, -0.5f, 0.5f},
        {kInternalWrapModePingPong, 2.5f, 1.5f},
    };
    for (const Case& c : cases)
    {
        // A new curve for each case keeps one case's cache out of the next. The same mode on both
        // ends lets one table cover times before and after the keys.
        AnimationCurve curve = MakeCurve({Key(0, 1, 0, 3), Key(2, 4, -1, 0)}, c.mode, c.mode);
        const float expected = curve.Evaluate(c.sameAs);
        EXPECT_NEAR(EvaluateChecked(curve, c.t), expected, 1e-5f) << "mode " << c.mode << " t " << c.t;
    }
}

TEST(AnimationCurve, RepeatCacheCoversTheWholeRepetition)
{
    AnimationCurve curve
        = MakeCurve({Key(0, 0, 0, 1), Key(1, 1), Key(2, 0)}, kInternalWrapModeRepeat, kInternalWrapModeRepeat);
    // Sweep several repetitions forwards and backwards: every answer must match the uncached one.
    for (float t = -4.0f; t <= 6.0f; t += 0.0625f)
        EvaluateChecked(curve, t);
    // 0.0625 is exact in binary, so the forward sweep lands on the keys and the ends of each
    // repetition. 0.1 is not, so the way back also samples between those points.
    for (float t = 6.0f; t >= -4.0f; t -= 0.1f)
        EvaluateChecked(curve, t);
}

TEST(AnimationCurve, CachedEvaluationMatchesUncachedOnRandomQueries)
{
    std::mt19937 random(51);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    AnimationCurve curve;
    float time = -1.0f;
    for (int i = 0; i < 12; ++i)
    {
        // Each step is between 0.1 and 1.1, so times strictly increase and AddKey has no duplicate
        // to refuse. Key 5 gets an infinite out slope, which puts one stepped segment among the
        // smooth ones.
        time += 0.1f + std::fabs(value(random)) * 0.2f;
        curve.AddKey(Key(time, value(random), value(random), i == 5 ? kInfinity : value(random)));
    }
    for (const InternalWrapMode mode : {kInternalWrapModeClamp, kInternalWrapModeRepeat, kInternalWrapModePingPong})
    {
        // The curve still holds what the previous mode's queries cached, so a change of mode must
        // not let an old segment answer for a newly wrapped time.
        curve.SetPreInfinity(mode);
        curve.SetPostInfinity(mode);
        // The last key lies at 12.2 at the latest and the first no earlier than -0.9, so the
        // queries reach well past both ends.
        std::uniform_real_distribution<float> query(-10.0f, 20.0f);
        for (int i = 0; i < 500; ++i)
        {
            const float t = query(random);
            const float cached = curve.Evaluate(t);
            // The tolerance grows with the value, since steep random slopes can carry the curve
            // far beyond its keys: at a value of 9 it is 0.01.
            EXPECT_NEAR(cached, curve.EvaluateWithoutCache(t), 1e-3f * (1.0f + std::fabs(cached))) << t;
        }
    }
}

TEST(AnimationCurve, NeighbourLookupAgreesWithBinarySearch)
{
    AnimationCurve curve;
    for (int i = 0; i < 10; ++i)
        curve.AddKey(Key(float(i), float(i * i)));
    AnimationCurve::Cache noHint;
    // An index of -1 names no key to start from, so this lookup is the reference for every hinted
    // one.
    noHint.index = -1;
    for (int hint = 0; hint < 10; ++hint)
    {
        AnimationCurve::Cache cache;
        cache.index = hint;
        // Steps of 0.25 are exact and hit every key time, the last key included, where a neighbour
        // check is easiest to get wrong by one. Hint 9 with t = 0 is far from its key, so looking
        // only at neighbours is not enough.
        for (float t = 0.0f; t <= 9.0f; t += 0.25f)
        {
            int lhs, rhs, expectedLhs, expectedRhs;
            curve.FindIndexForSampling(cache, t, lhs, rhs);
            curve.FindIndexForSampling(noHint, t, expectedLhs, expectedRhs);
            EXPECT_EQ(lhs, expectedLhs) << "hint " << hint << " t " << t;
            EXPECT_EQ(rhs, expectedRhs) << "hint " << hint << " t " << t;
        }
    }
}

TEST(AnimationCurve, KeysCloserThanTheMinimumSpanStayFinite)
{
    // The first two keys are 0.00001 apart, where dividing by powers of the span magnifies
    // everything. Only finite results are required, not particular values.
    AnimationCurve curve = MakeCurve({Key(0, 0, 0, 100), Key(0.00001f, 1, 100, 0), Key(1, 1)});
    for (const float t : {0.0f, 0.000005f, 0.00001f, 0.5f})
    {
        EXPECT_TRUE(std::isfinite(curve.Evaluate(t))) << t;
        EXPECT_TRUE(std::isfinite(curve.EvaluateClamp(t))) << t;
    }
}

TEST(AnimationCurve, EvaluateClamp)
{
    // Both ends repeat, so Evaluate wraps a time outside the keys while EvaluateClamp must ignore
    // the modes and return the nearest end key.
    AnimationCurve curve
        = MakeCurve({Key(0, 3, 0, 1), Key(2, 7, 2, 0)}, kInternalWrapModeRepeat, kInternalWrapModeRepeat);
    EXPECT_EQ(curve.EvaluateClamp(2.0f), 7.0f);
    EXPECT_EQ(curve.EvaluateClamp(5.0f), 7.0f);
    EXPECT_EQ(curve.EvaluateClamp(-5.0f), 3.0f);
    EXPECT_NEAR(curve.EvaluateClamp(1.0f), curve.EvaluateWithoutCache(1.0f), 1e-5f);
    // The clamp cache is separate from the evaluation cache.
    EXPECT_NEAR(curve.Evaluate(3.0f), curve.EvaluateWithoutCache(1.0f), 1e-5f);
    // The line before has just evaluated the same time as a wrapped 1.0; a shared cache would
    // return that value instead of the last key's 7.
    EXPECT_EQ(curve.EvaluateClamp(3.0f), 7.0f);

    // Without keys the result is zero, and a single key gives its value at any time, before or
    // after it.
    AnimationCurve empty;
    EXPECT_EQ(empty.EvaluateClamp(1.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    AnimationCurve single = MakeCurve({Key(4, 9)});
    EXPECT_EQ(single.Evaluate(-100.0f), 9.0f);
    EXPECT_EQ(single.EvaluateClamp(100.0f), 9.0f);
}

TEST(AnimationCurve, EditingKeysInvalidatesTheCaches)
{
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1)});
    // These two calls fill both caches, so the edit below is tested against remembered segments.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.EvaluateClamp(0.5f), 0.5f);

    // AddKey returns the new key's index. A stale segment from 0 to 1 would still answer 0.5
    // instead of 10.
    EXPECT_EQ(curve.AddKey(Key(0.5f, 10)), 1);
    EXPECT_EQ(curve.Evaluate(0.5f), 10.0f);
    EXPECT_EQ(curve.EvaluateClamp(0.5f), 10.0f);

    // The end index is exclusive: only key 1 goes, and the curve is the plain smooth step again.
    curve.RemoveKeys(1, 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);

    // The keys now lie at 0 and 2, so the old midpoint value is found at 1.
    curve.ScaleTime(2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.5f);
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 2.0f));

    // Indices beyond the keys are cut to the existing ones, so this removes everything.
    curve.RemoveKeys(-5, 50);
    EXPECT_EQ(curve.GetKeyCount(), 0);
    EXPECT_EQ(curve.Evaluate(1.0f), 0.0f);
    // The range of an empty curve is inverted, so merging it into another range by minimum and
    // maximum changes nothing.
    EXPECT_EQ(curve.GetRange(), std::make_pair(kInfinity, -kInfinity));
}

TEST(AnimationCurve, AddKeyKeepsTimesSortedAndUnique)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(Key(1, 10)), 0);
    EXPECT_EQ(curve.AddKey(Key(3, 30)), 1);
    EXPECT_EQ(curve.AddKey(Key(2, 20)), 1);
    EXPECT_EQ(curve.AddKey(Key(0, 0)), 0);
    // A duplicate time is refused with -1 and the stored key stays as it was; the loop below still
    // expects 20 at time 2, not 99.
    EXPECT_EQ(curve.AddKey(Key(2, 99)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(curve.GetKey(i).time, float(i));
        EXPECT_EQ(curve.GetKey(i).value, float(i * 10));
    }
}

TEST(AnimationCurve, ScaleTimeDividesSlopes)
{
    // Stretching time by 4 divides the slopes by 4, 4 to 1 and 6 to 1.5, so the shape is kept and
    // the value at 0.3 moves to 1.2.
    AnimationCurve curve = MakeCurve({Key(0, 0, 2, 4), Key(1, 1, 6, 8)});
    const float before = curve.Evaluate(0.3f);
    curve.ScaleTime(4.0f);
    EXPECT_EQ(curve.GetKey(0).outSlope, 1.0f);
    EXPECT_EQ(curve.GetKey(1).inSlope, 1.5f);
    EXPECT_NEAR(curve.Evaluate(1.2f), before, 1e-5f);
}

TEST(AnimationCurve, DropNonFiniteKeys)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The key with a NaN value and the one at infinite time must go; the keys at 0 and 2 stay.
    AnimationCurve curve = MakeCurve({Key(0, 1), Key(1, nan), Key(2, 2, kInfinity, kInfinity), Key(kInfinity, 3)});
    // Fills the cache while the bad keys are still there, so dropping them must also discard it.
    curve.Evaluate(0.5f);
    curve.DropNonFiniteKeys();
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(1).time, 2.0f);
    // Infinite slopes are steps, not damage: they stay.
    EXPECT_EQ(curve.GetKey(1).inSlope, kInfinity);
    // The remaining segment runs from 0 to 2, and the infinite in slope at its right end makes it
    // hold the left value 1.
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurve, HostileTimesDoNotCrash)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const InternalWrapMode mode :
        {kInternalWrapModeClamp, kInternalWrapModeRepeat, kInternalWrapModePingPong, InternalWrapMode(17)})
    {
        // Flat keys: every segment stays between its two values, so the whole curve within [0, 1].
        AnimationCurve curve = MakeCurve({Key(0, 0), Key(1, 1), Key(3, 0)}, mode, mode);
        for (const float t : {nan, kInfinity, -kInfinity, 1e30f, -1e30f, 1e-30f})
        {
            for (const float value : {curve.Evaluate(t), curve.EvaluateClamp(t), curve.EvaluateWithoutCache(t)})
            {
                // An infinite time has no place in a repeating cycle: NaN is allowed there, never a
                // value outside the keys.
                EXPECT_TRUE(!std::isfinite(t) || std::isfinite(value)) << t << " mode " << int(mode);
                // Written as a negated range because comparisons with NaN are false: NaN passes
                // here, and the line above rejects it for finite times.
                EXPECT_FALSE(value < 0.0f || value > 1.0f) << t << " mode " << int(mode) << ": " << value;
            }
        }
    }
    // Unsorted or duplicated times from damaged data stay inside the keys.
    AnimationCurve damaged
        = MakeCurve({Key(2, 0), Key(1, 1), Key(1, 5), Key(0, 2)}, kInternalWrapModeRepeat, kInternalWrapModePingPong);
    for (float t = -3.0f; t < 5.0f; t += 0.37f)
    {
        // This range check is the positive form, so a NaN fails it. Every t here is finite, and
        // the key values span 0 to 5.
        for (const float value : {damaged.Evaluate(t), damaged.EvaluateClamp(t)})
            EXPECT_TRUE(value >= 0.0f && value <= 5.0f) << t << ": " << value;
    }
}

TEST(AnimationCurve, VectorCurvesStepPerComponent)
{
    AnimationCurveVector3 curve;
    KeyframeTpl<Vector3f> first(0.0f, Vector3f(0, 0, 0));
    // Only y has an infinite slope, so y holds 0 while x and z follow the smooth step to 0.15625.
    first.outSlope = Vector3f(0, kInfinity, 0);
    curve.AddKey(first);
    curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 1, 1)));

    const Vector3f cached = curve.Evaluate(0.25f);
    const Vector3f direct = curve.EvaluateWithoutCache(0.25f);
    for (const Vector3f& v : {cached, direct})
    {
        EXPECT_FLOAT_EQ(v.x, 0.15625f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_FLOAT_EQ(v.z, 0.15625f);
    }
    EXPECT_EQ(AnimationCurveVector3().EvaluateClamp(1.0f), Vector3f::zero);
}

TEST(AnimationCurve, QuaternionCurvesStepAllComponentsTogether)
{
    AnimationCurveQuaternion curve;
    KeyframeTpl<Quaternionf> first(0.0f, Quaternionf(0, 0, 0, 1));
    // One infinite component is enough to hold the whole quaternion, since stepping some
    // components and blending others would give a mixed rotation.
    first.outSlope = Quaternionf(0, 0, kInfinity, 0);
    curve.AddKey(first);
    curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(1, 1, 1, 0)));
    EXPECT_EQ(curve.Evaluate(0.5f), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(curve.EvaluateWithoutCache(0.5f), Quaternionf(0, 0, 0, 1));

    AnimationCurveQuaternion smooth;
    smooth.AddKey(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    smooth.AddKey(KeyframeTpl<Quaternionf>(1.0f, Quaternionf(1, 1, 1, 0)));
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f).x, 0.15625f);
    // Components are blended one by one and the result is not normalized: w falls from 1 to
    // 0.84375 while x, y and z rise to 0.15625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f).w, 1.0f - 0.15625f);
    // An empty quaternion curve gives all zeros, not the identity rotation.
    EXPECT_EQ(AnimationCurveQuaternion().EvaluateClamp(1.0f), Quaternionf(0, 0, 0, 0));
}
