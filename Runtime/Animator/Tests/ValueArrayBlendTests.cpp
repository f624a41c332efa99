/*
 * Checks the blending of value stores against results worked out by hand, mostly on stores with
 * one element of each kind. A weighted mix has two stages: accumulation adds inputs to the output
 * while a mask and a weight store record what has arrived, and completion then fills up and
 * normalises the sums. Those three objects belong to one mix, so tests that loop over mixes build
 * a new fixture each time. Layer blending needs no completion; it reads a mask of untouched
 * elements and clears the flags of those it writes. The fused inversion and copy is compared with
 * its two separate steps.
 */
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayBlend.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace animrt::math;

// One element of each masked kind and a bool; stores made from it start at the defaults, masks
// clear, weights 0.
struct BlendStores
{
    // Members are built in this order: the constant needs the allocator, and the weights need
    // both. The allocator also goes last, after the destructor body has returned every store to
    // it.
    TrackingAllocator allocator;
    ValueArrayConstant* constant = MakeValueConstant(allocator, {ValueConstant {1, 0, kIntType, 0}, ValueConstant {2, 0, kFloatType, 0},
        ValueConstant {3, 0, kPositionType, 0}, ValueConstant {4, 0, kQuaternionType, 0}, ValueConstant {5, 0, kScaleType, 0},
        ValueConstant {6, 0, kBoolType, 0}});
    std::vector<ValueArray*> values;
    std::vector<ValueArrayMask*> masks;
    ValueArrayWeight* weights = CreateValueArrayWeight(*constant, allocator);

    // The vector holds pointers to separate allocations, so references handed out earlier stay
    // valid when it grows. The fixture owns the stores; tests must not destroy them.
    ValueArray& Values()
    {
        values.push_back(CreateValueArray(*constant, allocator));
        return *values.back();
    }
    ValueArrayMask& Mask(bool set)
    {
        masks.push_back(CreateValueArrayMask(*constant, allocator));
        SetValueMask(*masks.back(), set);
        return *masks.back();
    }
    // A store whose every element is filled from one number.
    ValueArray& Filled(float v, const float4& rotation)
    {
        ValueArray& store = Values();
        store.m_IntValues[0] = int32_t(v);
        store.m_FloatValues[0] = v;
        // Lanes differ so that a swapped one shows: v = 2 gives (2, 4, 6, 0). Scale has w = 1,
        // which turns that lane into a readout of the summed weight.
        store.m_PositionValues[0] = float4(v, 2 * v, 3 * v, 0);
        store.m_QuaternionValues[0] = rotation;
        store.m_ScaleValues[0] = float4(v, v, v, 1);
        // New stores hold false, so a true that leaks through a blend or copy is visible.
        store.m_BoolValues[0] = true;
        return store;
    }
    ~BlendStores()
    {
        for (ValueArray* store : values)
            DestroyValueArray(store, allocator);
        for (ValueArrayMask* mask : masks)
            DestroyValueArrayMask(mask, allocator);
        DestroyValueArrayWeight(weights, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
};

// Unit quaternions with w last: the half angle is 45 degrees, whose sine and cosine are both
// sqrt(0.5).
const float4 kQuarterTurnY(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
const float4 kQuarterTurnX(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f));

// q and -q are the same rotation, but added as they stand they cancel: 0.5q - 0.5q is zero. The
// second input has a negative dot product with the running sum, so it must be negated first,
// giving 0.5q + 0.5q = q.
TEST(ValueArrayBlend, OppositeQuaternionsAddInOneHemisphere)
{
    BlendStores s;
    ValueArray& output = s.Values();
    ValueArrayMask& outputMask = s.Mask(false);
    const ValueArrayMask& all = s.Mask(true);
    ValueArrayBlendAccumulate(output, *s.weights, outputMask, s.Filled(1, kQuarterTurnY), all, 0.5f);
    ValueArrayBlendAccumulate(output, *s.weights, outputMask, s.Filled(1, -1.0f * kQuarterTurnY), all, 0.5f);
    ValueArrayBlendComplete(output, outputMask, *s.weights, nullptr);
    ExpectFloat4Near(output.m_QuaternionValues[0], kQuarterTurnY, "q + -q");
    EXPECT_EQ(outputMask.m_QuaternionValues[0], 1);
}

// Weights 0.2 and 0.4 leave 0.4 missing. Given defaults, completion adds that share of them, so
// the float becomes 0.2 + 0.8 + 4 = 5; given null, it stays at 1.
TEST(ValueArrayBlend, AMixBelowFullWeightIsToppedUpWithDefaults)
{
    for (bool withDefaults : {true, false})
    {
        BlendStores s;
        ValueArray& output = s.Values();
        ValueArrayMask& outputMask = s.Mask(false);
        const ValueArrayMask& all = s.Mask(true);
        ValueArray& defaults = s.Filled(10, float4(0, 0, 0, 1));
        ValueArrayBlendAccumulate(output, *s.weights, outputMask, s.Filled(1, kQuarterTurnY), all, 0.2f);
        ValueArrayBlendAccumulate(output, *s.weights, outputMask, s.Filled(2, kQuarterTurnY), all, 0.4f);
        EXPECT_NEAR(s.weights->m_FloatValues[0], 0.6f, 1e-6f);
        ValueArrayBlendComplete(output, outputMask, *s.weights, withDefaults ? &defaults : nullptr);

        const float mix = 0.2f * 1 + 0.4f * 2 + (withDefaults ? 0.4f * 10 : 0.0f);
        EXPECT_NEAR(output.m_FloatValues[0], mix, 1e-5f) << withDefaults;
        ExpectFloat4Near(output.m_PositionValues[0], float4(mix, 2 * mix, 3 * mix, 0), withDefaults ? "positions" : "positions, no defaults");
        // The total is 0.2 + 0.4 = 0.6, or 1 once the defaults add 0.4. The new output's scale
        // also has w = 1, so the first input must replace it; adding to it would give 1.6.
        EXPECT_NEAR(output.m_ScaleValues[0].w, withDefaults ? 1.0f : 0.6f, 1e-6f);
        // Normalised either way: 0.6 of a quarter turn plus 0.4 of identity, or the quarter turn.
        const float4 rotation = output.m_QuaternionValues[0];
        // Without defaults the summed rotation is only 0.6 long, so completion must normalise even
        // when it has nothing to add.
        EXPECT_NEAR(dot(rotation, rotation), 1.0f, 1e-6f) << withDefaults;
        if (!withDefaults)
            ExpectFloat4Near(rotation, kQuarterTurnY, "rotation, no defaults");
        EXPECT_FALSE(output.m_BoolValues[0]);
    }
}

// Ints are not mixed; one input's value is kept whole. A later input must be strictly heavier to
// replace it, so 0.7 after 0.3 gives 2 while 0.5 after 0.5 keeps 1. With both weights 0 the first
// input is still taken: the result is 1, neither the output's initial 0 nor the defaults' 9.
TEST(ValueArrayBlend, TheHeaviestIntWinsAndTheEarliestAmongEquals)
{
    const struct
    {
        float first;
        float second;
        int32_t expected;
    } cases[] = {{0.3f, 0.7f, 2}, {0.7f, 0.3f, 1}, {0.5f, 0.5f, 1}, {0.0f, 0.0f, 1}};
    for (const auto& c : cases)
    {
        BlendStores s;
        ValueArray& output = s.Values();
        ValueArrayMask& outputMask = s.Mask(false);
        const ValueArrayMask& all = s.Mask(true);
        ValueArrayBlendAccumulate(output, *s.weights, outputMask, s.Filled(1, kQuarterTurnY), all, c.first);
        ValueArrayBlendAccumulate(output, *s.weights, outputMask, s.Filled(2, kQuarterTurnY), all, c.second);
        ValueArrayBlendComplete(output, outputMask, *s.weights, &s.Filled(9, kQuarterTurnY));
        EXPECT_EQ(output.m_IntValues[0], c.expected) << c.first << " " << c.second;
    }
}

// A NaN weight must leave values, flags and weights as they were. NaN equals nothing, so the
// equality checks also fail if it spreads into a value.
TEST(ValueArrayBlend, WeightsThatAreNotANumberChangeNothing)
{
    BlendStores s;
    ValueArray& output = s.Filled(3, kQuarterTurnX);
    ValueArrayMask& outputMask = s.Mask(false);
    const ValueArrayMask& all = s.Mask(true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ValueArrayBlendAccumulate(output, *s.weights, outputMask, s.Filled(1, kQuarterTurnY), all, nan);
    EXPECT_EQ(outputMask.m_FloatValues[0], 0);
    EXPECT_EQ(output.m_FloatValues[0], 3.0f);
    EXPECT_EQ(s.weights->m_FloatValues[0], 0.0f);

    ValueArrayMask& untouched = s.Mask(true);
    ValueArrayLayerBlend(s.Filled(7, kQuarterTurnY), s.Filled(1, kQuarterTurnY), all, false, output, untouched, nan);
    EXPECT_EQ(output.m_FloatValues[0], 3.0f);
    EXPECT_EQ(untouched.m_FloatValues[0], 1);

    // Completion leaves accumulated weights of 1 or more, and not-a-number, alone.
    SetValueMask(outputMask, true);
    s.weights->m_FloatValues[0] = nan;
    s.weights->m_PositionValues[0] = 1.0f;
    s.weights->m_ScaleValues[0] = 0.5f;
    ValueArrayBlendComplete(output, outputMask, *s.weights, &s.Filled(10, kQuarterTurnY));
    EXPECT_EQ(output.m_FloatValues[0], 3.0f);
    EXPECT_EQ(output.m_PositionValues[0], float4(3, 6, 9, 0));
    // Half the weight is missing, so half of the defaults is added to what is there: 3 + 0.5 * 10
    // = 8, and in w 1 + 0.5 * 1 = 1.5.
    EXPECT_EQ(output.m_ScaleValues[0], float4(8, 8, 8, 1.5f));
}

// The untouched mask picks the base: the defaults where its flag is 1, the output's own value
// where it is 0. A layer clears the flags of what it writes, so stacked layers must share one
// output and one mask and run in order.
TEST(ValueArrayBlend, AnOverrideLayerBlendsFromTheDefaultsWhereNothingWasWritten)
{
    BlendStores s;
    ValueArray& defaults = s.Filled(8, float4(0, 0, 0, 1));
    ValueArray& output = s.Values();
    ValueArrayMask& untouched = s.Mask(true);
    ValueArrayMask& inputMask = s.Mask(true);
    inputMask.m_ScaleValues[0] = 0;
    ValueArrayLayerBlend(defaults, s.Filled(4, kQuarterTurnY), inputMask, false, output, untouched, 0.25f);
    EXPECT_FLOAT_EQ(output.m_FloatValues[0], 0.75f * 8 + 0.25f * 4);
    ExpectFloat4Near(output.m_PositionValues[0], float4(7, 14, 21, 0), "position");
    EXPECT_EQ(output.m_IntValues[0], 8); // a layer of 0.5 or less leaves the default
    // The 1 is what the new store began with, not the defaults' 8. The flag stays 1 too, so a
    // later layer would still take the defaults as the base for this element.
    EXPECT_EQ(output.m_ScaleValues[0], float4(1, 1, 1, 1)); // not in the layer's mask
    EXPECT_EQ(untouched.m_FloatValues[0], 0);
    EXPECT_EQ(untouched.m_ScaleValues[0], 1);

    // A second layer blends from what the first wrote.
    ValueArrayLayerBlend(defaults, s.Filled(2, kQuarterTurnY), inputMask, false, output, untouched, 0.51f);
    // 0.51 is above half, so the int switches to the layer's value, while the float moves from 7
    // to 1.02 + 3.43 = 4.45.
    EXPECT_EQ(output.m_IntValues[0], 2);
    EXPECT_NEAR(output.m_FloatValues[0], 0.51f * 2 + 0.49f * 7, 1e-5f);
    ValueArrayLayerBlend(defaults, s.Filled(5, kQuarterTurnX), inputMask, false, output, untouched, 1.0f);
    // At weight 1 nothing of the base may remain, hence exact comparisons instead of a tolerance.
    EXPECT_EQ(output.m_QuaternionValues[0], kQuarterTurnX);
    EXPECT_EQ(output.m_FloatValues[0], 5.0f);
}

// The layer's weighted values are added to the base, and its rotation is multiplied on the right.
// These two quarter turns give (0.5, 0.5, z, 0.5) with z = 0.5 or -0.5 depending on the order, so
// swapped factors fail the check.
TEST(ValueArrayBlend, AnAdditiveLayerAppliesItsRotationAfterTheBase)
{
    BlendStores s;
    ValueArray& defaults = s.Filled(1, kQuarterTurnX);
    const ValueArrayMask& all = s.Mask(true);
    ValueArray& full = s.Values();
    ValueArrayMask& untouchedFull = s.Mask(true);
    ValueArrayLayerBlend(defaults, s.Filled(2, kQuarterTurnY), all, true, full, untouchedFull, 1.0f);
    ExpectFloat4Near(full.m_QuaternionValues[0], quatMul(kQuarterTurnX, kQuarterTurnY), "weight 1");
    EXPECT_FLOAT_EQ(full.m_FloatValues[0], 3.0f);
    ExpectFloat4Near(full.m_PositionValues[0], float4(3, 6, 9, 0), "position");

    ValueArray& half = s.Values();
    ValueArrayMask& untouchedHalf = s.Mask(true);
    ValueArrayLayerBlend(defaults, s.Filled(2, kQuarterTurnY), all, true, half, untouchedHalf, 0.5f);
    // A partial rotation scales x, y and z by the weight, keeps w and normalises: (0, 0.354, 0,
    // 0.707) becomes (0, 0.447, 0, 0.894). That is a turn of about 53 degrees, so an expected
    // value from a slerp, 45 degrees, would not match.
    const float4 halfInput = quatNormalize(float4(0, 0.5f * std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    ExpectFloat4Near(half.m_QuaternionValues[0], quatMul(kQuarterTurnX, halfInput), "weight 0.5");
}

TEST(ValueArrayBlend, ReferenceAndLoopCorrections)
{
    BlendStores s;
    const ValueArrayMask& all = s.Mask(true);
    ValueArray& values = s.Filled(5, quatMul(kQuarterTurnX, kQuarterTurnY));
    // Turns the values into differences in place: 5 - 2 = 3, while the int keeps its 5. The
    // conjugate goes on the left, so that reference times difference, the order an additive layer
    // uses, restores the rotation.
    ValueArraySubtractReference(s.Filled(2, kQuarterTurnX), values, all);
    EXPECT_EQ(values.m_FloatValues[0], 3.0f);
    EXPECT_EQ(values.m_IntValues[0], 5);
    ExpectFloat4Near(values.m_PositionValues[0], float4(3, 6, 9, 0), "position");
    ExpectFloat4Near(values.m_QuaternionValues[0], kQuarterTurnY, "conj(reference) ⊗ value");

    // Start 4, stop 2: at t = 0.5 one more; the rotation gets half of stop -> start.
    ValueArray& looped = s.Filled(1, float4(0, 0, 0, 1));
    // The third store is corrected in place: 1 + 0.5 * (4 - 2) = 2. The int takes no part, and the
    // rotation delta is scaled like a half-weight additive layer.
    ValueArrayApplyLoopDelta(s.Filled(4, kQuarterTurnY), s.Filled(2, float4(0, 0, 0, 1)), looped, all, 0.5f);
    EXPECT_FLOAT_EQ(looped.m_FloatValues[0], 2.0f);
    EXPECT_EQ(looped.m_IntValues[0], 1);
    ExpectFloat4Near(looped.m_QuaternionValues[0], quatNormalize(float4(0, 0.5f * std::sqrt(0.5f), 0, std::sqrt(0.5f))), "half delta");
}

// A flag of 0 leaves the destination as it was, here the new store's zero position. Masks hold no
// flags for bools, so the source's true must not arrive.
TEST(ValueArrayBlend, AMaskedCopyTakesFlaggedElementsAndNeverBools)
{
    BlendStores s;
    ValueArray& destination = s.Values();
    ValueArrayMask& mask = s.Mask(true);
    mask.m_PositionValues[0] = 0;
    ValueArrayMaskedCopy(s.Filled(6, kQuarterTurnY), destination, mask);
    EXPECT_EQ(destination.m_FloatValues[0], 6.0f);
    EXPECT_EQ(destination.m_IntValues[0], 6);
    EXPECT_EQ(destination.m_QuaternionValues[0], kQuarterTurnY);
    EXPECT_EQ(destination.m_PositionValues[0], float4(0, 0, 0, 0));
    EXPECT_FALSE(destination.m_BoolValues[0]);
}

// Flags go in meaning written and come out meaning copied. For {1, 0, 1, 0, 1} the inverse is {0,
// 1, 0, 1, 0}: the float and the rotation take the source, the other three keep their start
// values.
TEST(ValueArrayBlend, InvertingAndCopyingInOnePassIsTheInversionThenTheMaskedCopy)
{
    BlendStores s;
    const ValueArray& source = s.Filled(6, kQuarterTurnY);
    // Per case the written flags; null source: only the inversion.
    struct Case
    {
        uint8_t flags[5];
        bool withSource;
    };
    const Case cases[] = {{{0, 0, 0, 0, 0}, true}, {{1, 1, 1, 1, 1}, true}, {{1, 0, 1, 0, 1}, true},
        {{0, 1, 0, 1, 0}, true}, {{1, 0, 0, 1, 0}, false}};
    const auto set = [](ValueArrayMask& mask, const uint8_t* flags) {
        mask.m_IntValues[0] = flags[0];
        mask.m_FloatValues[0] = flags[1];
        mask.m_PositionValues[0] = flags[2];
        mask.m_QuaternionValues[0] = flags[3];
        mask.m_ScaleValues[0] = flags[4];
    };
    for (const Case& c : cases)
    {
        ValueArray& expected = s.Filled(1, kQuarterTurnX);
        ValueArrayMask& expectedMask = s.Mask(false);
        set(expectedMask, c.flags);
        InvertValueMask(expectedMask);
        if (c.withSource)
            ValueArrayMaskedCopy(source, expected, expectedMask);

        ValueArray& fused = s.Filled(1, kQuarterTurnX);
        ValueArrayMask& fusedMask = s.Mask(false);
        set(fusedMask, c.flags);
        ValueArrayInvertMaskAndCopy(c.withSource ? &source : nullptr, fused, fusedMask);

        EXPECT_EQ(fusedMask.m_IntValues[0], expectedMask.m_IntValues[0]);
        EXPECT_EQ(fusedMask.m_FloatValues[0], expectedMask.m_FloatValues[0]);
        EXPECT_EQ(fusedMask.m_PositionValues[0], expectedMask.m_PositionValues[0]);
        EXPECT_EQ(fusedMask.m_QuaternionValues[0], expectedMask.m_QuaternionValues[0]);
        EXPECT_EQ(fusedMask.m_ScaleValues[0], expectedMask.m_ScaleValues[0]);
        EXPECT_EQ(fused.m_IntValues[0], expected.m_IntValues[0]);
        EXPECT_EQ(fused.m_FloatValues[0], expected.m_FloatValues[0]);
        EXPECT_EQ(fused.m_PositionValues[0], expected.m_PositionValues[0]);
        EXPECT_EQ(fused.m_QuaternionValues[0], expected.m_QuaternionValues[0]);
        EXPECT_EQ(fused.m_ScaleValues[0], expected.m_ScaleValues[0]);
        EXPECT_EQ(fused.m_BoolValues[0], expected.m_BoolValues[0]);
    }
}

TEST(ValueArrayBlend, InvertingAndCopyingManyFlagsMatchesTheInversionThenTheMaskedCopy)
{
    // Counts about the word steps the flags are flipped in and the bytes after them; per count every
    // flag written, none, and each one alone left unwritten, with and without a source.
    TrackingAllocator allocator;
    for (uint32_t count : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 23u})
    {
        // The type given here is replaced in each entry below. The entries must be final before
        // the stores are created, because their arrays are sized from them.
        ValueArrayConstant* constant = CreateValueArrayConstant(kLastType, count, allocator);
        for (uint32_t i = 0; i < count; ++i)
            constant->m_ValueArray[i] = ValueConstant {100 + i, 0, kPositionType, i};
        ValueArray* source = CreateValueArray(*constant, allocator);
        ValueArray* expected = CreateValueArray(*constant, allocator);
        ValueArray* fused = CreateValueArray(*constant, allocator);
        ValueArrayMask* expectedMask = CreateValueArrayMask(*constant, allocator);
        ValueArrayMask* fusedMask = CreateValueArrayMask(*constant, allocator);
        for (uint32_t i = 0; i < count; ++i)
            source->m_PositionValues[i] = float4(float(i), 1, 2, 0);
        // -2 clears every flag, -1 matches no index and so sets them all, and 0 upwards clears
        // just that one. The cast keeps the comparison signed; against an unsigned count, -2 would
        // become huge and the loop would not run.
        for (int32_t unwritten = -2; unwritten < int32_t(count); ++unwritten)
        {
            for (bool withSource : {true, false})
            {
                for (uint32_t i = 0; i < count; ++i)
                {
                    const uint8_t flag = unwritten == -2 ? 0 : uint8_t(int32_t(i) != unwritten);
                    expectedMask->m_PositionValues[i] = fusedMask->m_PositionValues[i] = flag;
                    // Reset each round, since earlier copies overwrote both stores. No source
                    // value is -1, so it marks elements left alone.
                    expected->m_PositionValues[i] = fused->m_PositionValues[i] = float4(-1, -1, -1, -1);
                }
                InvertValueMask(*expectedMask);
                if (withSource)
                    ValueArrayMaskedCopy(*source, *expected, *expectedMask);
                ValueArrayInvertMaskAndCopy(withSource ? source : nullptr, *fused, *fusedMask);
                for (uint32_t i = 0; i < count; ++i)
                {
                    EXPECT_EQ(fusedMask->m_PositionValues[i], expectedMask->m_PositionValues[i])
                        << count << " values, unwritten " << unwritten << ", flag " << i;
                    EXPECT_EQ(fused->m_PositionValues[i], expected->m_PositionValues[i])
                        << count << " values, unwritten " << unwritten << ", value " << i;
                }
            }
        }
        DestroyValueArrayMask(fusedMask, allocator);
        DestroyValueArrayMask(expectedMask, allocator);
        DestroyValueArray(fused, allocator);
        DestroyValueArray(expected, allocator);
        DestroyValueArray(source, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
}

// The squared lengths are 30, 1e-6 and 1e8, which covers small and large magnitudes. One float
// step above 1 is about 1.2e-7, so the tolerance leaves room for little more than rounding.
TEST(QuaternionMath, NormalisingByRefinedReciprocalRootIsExactToRounding)
{
    for (const float4& q : {float4(1, 2, 3, 4), float4(1e-3f, 0, 0, 0), float4(0, 0, 0, 1e4f)})
    {
        const float4 n = quatNormalize(q);
        EXPECT_NEAR(dot(n, n), 1.0f, 2e-7f);
    }
    EXPECT_EQ(quatNormalize(float4()), float4(0, 0, 0, 1)); // no direction: the identity
    // Each product is -0, and so is their sum. Since -0 < 0 is false, a plain comparison would not
    // see it as negative.
    EXPECT_EQ(HemisphereSign(float4(1, 1, 1, 1), float4(-0.0f, -0.0f, -0.0f, -0.0f)), -1.0f); // the sign bit, also of -0
}
} // namespace
