/*
 * Tests a value over time that is a constant, a curve, or a random blend of two constants or two
 * curves. Short curves also get a fast form, a pair of polynomial segments, which BuildOptimized
 * derives from the keys, the scalar and the state, and isOptimized tells Evaluate whether it can
 * be used. The fast form is not updated when those inputs change, so the tests rebuild it after an
 * edit and expect reading from storage to do the same. Much of the checking compares Evaluate with
 * direct evaluation of the animation curves.
 */
#include "Runtime/Particles/Modules/MinMaxCurve.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// An empty list gives a curve without keys, which several tests pass as the curve that does not
// matter.
AnimationCurve CurveOf(std::vector<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// Slopes default to 0, so keys made without them are joined by a smooth step, not a straight line.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Building comes last because the fast form depends on all the other fields: the scalar is
// multiplied into the polynomials and the state decides which curve the min form uses. Changing a
// field of the returned curve calls for another build.
MinMaxCurve WithCurves(int16_t state, const AnimationCurve& max, const AnimationCurve& min, float scalar)
{
    MinMaxCurve curve;
    curve.minMaxState = state;
    curve.maxCurve = max;
    curve.minCurve = min;
    curve.scalar = scalar;
    curve.isOptimized = curve.BuildOptimized();
    return curve;
}
} // namespace

TEST(MinMaxCurveTests, ANewCurveIsTheConstantOneWithUnitAndZeroCurves)
{
    const MinMaxCurve curve;
    EXPECT_EQ(curve.scalar, 1.0f);
    EXPECT_EQ(curve.minMaxState, kMinMaxCurveConstant);
    // The flag starts out false even though the default polynomials already give the constants 1
    // and 0, as checked below.
    EXPECT_FALSE(curve.isOptimized);
    ASSERT_EQ(curve.maxCurve.GetKeyCount(), 2);
    EXPECT_EQ(curve.maxCurve.GetKey(1).time, 1.0f);
    EXPECT_EQ(curve.maxCurve.GetKey(1).value, 1.0f);
    EXPECT_EQ(curve.minCurve.GetKey(0).value, 0.0f);
    EXPECT_EQ(curve.maxPolynomial.Evaluate(0.3f), 1.0f);
    EXPECT_EQ(curve.minPolynomial.Evaluate(0.3f), 0.0f);
}

TEST(MinMaxCurveTests, OnlyShortCurvesSpanningZeroToOneGetTheFastForm)
{
    // Up to three keys qualify. With two or more, the first must lie within about 0.0001 of time 0
    // and the last close to time 1: 0.99995 passes, 0.99 does not. With a single key the time does
    // not matter.
    const struct
    {
        const char* name;
        std::vector<Keyframe> keys;
        bool optimized;
    } cases[] = {
        {"no key", {}, true},
        {"one key anywhere", {Key(0.5f, 2.0f)}, true},
        {"two keys within the tolerance", {Key(0.00005f, 1.0f), Key(0.99995f, 2.0f)}, true},
        {"first key exactly at the tolerance", {Key(0.0001f, 1.0f), Key(1.0f, 2.0f)}, true},
        {"first key too late", {Key(0.001f, 1.0f), Key(1.0f, 2.0f)}, false},
        {"last key too early", {Key(0.0f, 1.0f), Key(0.99f, 2.0f)}, false},
        {"three keys", {Key(0.0f, 1.0f), Key(0.4f, 3.0f), Key(1.0f, 2.0f)}, true},
        {"four keys", {Key(0.0f, 1.0f), Key(0.3f, 3.0f), Key(0.6f, 0.0f), Key(1.0f, 2.0f)}, false},
    };
    for (const auto& c : cases)
    {
        // The min curve has no keys, which is itself an accepted form, so the max curve alone
        // decides the result.
        const MinMaxCurve curve = WithCurves(kMinMaxCurveCurve, CurveOf(c.keys), CurveOf({}), 1.0f);
        EXPECT_EQ(curve.isOptimized, c.optimized) << c.name;
    }
}

TEST(MinMaxCurveTests, TheFastFormFollowsTheCurveAndSplitsAtTheMiddleKey)
{
    // The middle key has different slopes on its two sides, 3 coming in and -1 going out, so each
    // segment must take the slope from its own side.
    const AnimationCurve three = CurveOf({Key(0.0f, 0.0f, 0.0f, 1.0f), Key(0.4f, 2.0f, 3.0f, -1.0f), Key(1.0f, 1.0f)});
    const MinMaxCurve curve = WithCurves(kMinMaxCurveCurve, three, CurveOf({}), 2.0f);
    ASSERT_TRUE(curve.isOptimized);
    // The middle key's time becomes the boundary between the two segments.
    EXPECT_EQ(curve.maxPolynomial.splitTime, 0.4f);
    for (float t : {0.0f, 0.1f, 0.25f, 0.4f, 0.55f, 0.8f, 1.0f})
        EXPECT_NEAR(curve.Evaluate(t, 0.0f), three.EvaluateWithoutCache(t) * 2.0f, 1e-4f) << t;

    // t equal to the split still belongs to segment 0; its end meets segment 1's start anyway,
    // so segment 1 is made to disagree to tell them apart.
    TwoSegmentCurve split = curve.maxPolynomial;
    // Raising d, the constant term, lifts the whole second segment by 100 without changing its
    // shape.
    split.segments[1].d += 100.0f;
    // The key value 2 times the scalar 2 gives 4, the end of segment 0.
    EXPECT_NEAR(split.Evaluate(0.4f), 4.0f, 1e-4f);
    // Just past the split the raised segment answers with 4 + 100. The tolerance is wider because
    // the curve has already moved slightly from the key.
    EXPECT_NEAR(split.Evaluate(0.4001f), 104.0f, 1e-2f);

    // With two keys the second segment is a copy of the first: t above 1 runs it from t - 1.
    const AnimationCurve two = CurveOf({Key(0.0f, 1.0f, 0.0f, 2.0f), Key(1.0f, 3.0f)});
    const MinMaxCurve line = WithCurves(kMinMaxCurveCurve, two, CurveOf({}), 1.0f);
    EXPECT_EQ(line.maxPolynomial.splitTime, 1.0f);
    EXPECT_FLOAT_EQ(line.maxPolynomial.Evaluate(1.25f), line.maxPolynomial.Evaluate(0.25f));
}

TEST(MinMaxCurveTests, EachStateEvaluatesByItsRule)
{
    // The fourth key rules out the fast form, so Evaluate has to use the curves themselves.
    const AnimationCurve max = CurveOf({Key(0.0f, 4.0f), Key(0.5f, 8.0f), Key(0.75f, 0.0f), Key(1.0f, 6.0f)});
    const AnimationCurve min = CurveOf({Key(0.0f, 2.0f), Key(1.0f, -2.0f)});
    const float scalar = 0.5f;
    const float t = 0.3f;
    const float r = 0.25f;

    // Four keys: not optimized, so the curves are evaluated.
    const MinMaxCurve curves = WithCurves(kMinMaxCurveTwoCurves, max, min, scalar);
    ASSERT_FALSE(curves.isOptimized);
    // The random value r weights the max curve and 1 - r the min curve, so r = 0 gives min and r =
    // 1 gives max.
    EXPECT_FLOAT_EQ(curves.Evaluate(t, r),
        r * (max.EvaluateWithoutCache(t) * scalar) + (1.0f - r) * (min.EvaluateWithoutCache(t) * scalar));
    const MinMaxCurve one = WithCurves(kMinMaxCurveCurve, max, min, scalar);
    EXPECT_FLOAT_EQ(one.Evaluate(t, r), max.EvaluateWithoutCache(t) * scalar);

    // Two constants read only each curve's first key, whatever follows it.
    const MinMaxCurve constants = WithCurves(kMinMaxCurveTwoConstants, max, min, scalar);
    // The first keys are 2 and 4, scaled to 1 and 2: 0.75 * 1 + 0.25 * 2 = 1.25. The time 0.9
    // plays no part.
    EXPECT_FLOAT_EQ(constants.Evaluate(0.9f, r), (1.0f - r) * (2.0f * scalar) + r * (4.0f * scalar));
    const MinMaxCurve constant = WithCurves(kMinMaxCurveConstant, max, min, scalar);
    EXPECT_EQ(constant.Evaluate(t, r), scalar);

    // Optimized two curves blend the fast forms, min toward max.
    const AnimationCurve shortMax = CurveOf({Key(0.0f, 4.0f), Key(1.0f, 8.0f)});
    const MinMaxCurve fast = WithCurves(kMinMaxCurveTwoCurves, shortMax, min, scalar);
    ASSERT_TRUE(fast.isOptimized);
    // The scalar is absent here because it is already part of both polynomials.
    EXPECT_NEAR(fast.Evaluate(t, r), (1.0f - r) * fast.minPolynomial.Evaluate(t) + r * fast.maxPolynomial.Evaluate(t),
        1e-6f);
    // The same blend computed from the original curves, with the scalar applied by hand, shows
    // that both routes agree.
    EXPECT_NEAR(fast.Evaluate(t, r),
        r * (shortMax.EvaluateWithoutCache(t) * scalar) + (1.0f - r) * (min.EvaluateWithoutCache(t) * scalar), 1e-4f);
}

TEST(MinMaxCurveTests, TheMinFormIsTheMaxCurveOutsideTheRandomStatesAndKeptWhenTheMaxFails)
{
    const AnimationCurve max = CurveOf({Key(0.0f, 3.0f), Key(1.0f, 3.0f)});
    const AnimationCurve min = CurveOf({Key(0.0f, -1.0f), Key(1.0f, -1.0f)});
    MinMaxCurve curve = WithCurves(kMinMaxCurveCurve, max, min, 1.0f);
    // The min curve holds -1, yet in the single-curve state the min form is built from the max
    // curve and gives 3.
    EXPECT_FLOAT_EQ(curve.minPolynomial.Evaluate(0.5f), 3.0f);
    curve.minMaxState = kMinMaxCurveTwoCurves;
    // The new state affects the min form only through this rebuild.
    curve.isOptimized = curve.BuildOptimized();
    EXPECT_FLOAT_EQ(curve.minPolynomial.Evaluate(0.5f), -1.0f);

    // Four keys make the build fail. The min form still gives -1 afterwards.
    curve.maxCurve = CurveOf({Key(0.0f, 1.0f), Key(0.2f, 1.0f), Key(0.4f, 1.0f), Key(1.0f, 1.0f)});
    EXPECT_FALSE(curve.BuildOptimized());
    EXPECT_FLOAT_EQ(curve.minPolynomial.Evaluate(0.5f), -1.0f);
}

TEST(MinMaxCurveTests, AssignmentCopiesKeysExceptOntoItself)
{
    MinMaxCurve source = WithCurves(kMinMaxCurveTwoCurves, CurveOf({Key(0.0f, 5.0f)}), CurveOf({Key(0.0f, 6.0f)}), 2.0f);
    // The wrap mode is set apart from the keys, so the copy is checked for carrying it as well.
    source.maxCurve.SetPostInfinity(kInternalWrapModeRepeat);
    MinMaxCurve target;
    target = source;
    EXPECT_EQ(target.scalar, 2.0f);
    EXPECT_EQ(target.minMaxState, kMinMaxCurveTwoCurves);
    EXPECT_TRUE(target.isOptimized);
    ASSERT_EQ(target.maxCurve.GetKeyCount(), 1);
    EXPECT_EQ(target.minCurve.GetKey(0).value, 6.0f);
    EXPECT_EQ(target.maxCurve.GetPostInfinity(), kInternalWrapModeRepeat);

    // The alias makes source and target the same object. A copy that cleared the target's keys
    // before reading the source would lose them.
    MinMaxCurve& alias = source;
    source = alias;
    ASSERT_EQ(source.maxCurve.GetKeyCount(), 1);
    EXPECT_EQ(source.maxCurve.GetKey(0).value, 5.0f);
}

TEST(MinMaxCurveTests, StoredLayoutAndEveryReadRebuildsTheFastForm)
{
    MinMaxCurve written = WithCurves(kMinMaxCurveTwoCurves, CurveOf({Key(0.0f, 1.0f), Key(1.0f, 5.0f)}),
        CurveOf({Key(0.0f, 0.0f), Key(1.0f, 2.0f)}), 3.0f);
    const TypeTree tree = BuildTree(written);
    const std::string described = DescribeTree(tree);
    // Each search starts where the previous one matched, so the fields must appear in this order,
    // not merely be present.
    size_t at = 0;
    for (const char* field : {"MinMaxCurve Base", "float scalar 4", "AnimationCurve maxCurve", "AnimationCurve minCurve",
             "SInt16 minMaxState 2"})
    {
        at = described.find(field, at);
        ASSERT_NE(at, std::string::npos) << field << "\n" << described;
    }
    // The last field takes two bytes. The alignment flag on it pads the data to a multiple of
    // four, which the byte count below confirms.
    EXPECT_NE(tree.Nodes().back().m_MetaFlag & kMetaAlignBytes, 0u);

    const std::vector<uint8_t> bytes = WriteBytes(written);
    EXPECT_EQ(bytes.size() % 4, 0u);
    MinMaxCurve streamed;
    // Using up every byte shows that reading also skips the padding at the end.
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(streamed, bytes), bytes.size());
    MinMaxCurve throughTree;
    ReadThroughTree(throughTree, written);
    for (const MinMaxCurve* read : {&streamed, &throughTree})
    {
        // A new curve starts with this flag false, so finding it true means the read itself built
        // the fast form.
        EXPECT_TRUE(read->isOptimized);
        EXPECT_EQ(read->scalar, 3.0f);
        EXPECT_EQ(read->minMaxState, kMinMaxCurveTwoCurves);
        // Half way, the max curve gives 3 and the min curve 1. Scaled by 3 and blended equally,
        // that is 0.5 * 9 + 0.5 * 3 = 6.
        EXPECT_NEAR(read->Evaluate(0.5f, 0.5f), written.Evaluate(0.5f, 0.5f), 1e-5f);
    }
}
