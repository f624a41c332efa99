/*
 * Checks how sampled clip curves are written into typed value arrays, and how the mask records
 * which values were written. The fixture holds one value of each kind and a record that maps it to
 * its first curve, with -1 for no curve. Tests set those indices, run the writer and compare
 * values and mask with worked results. Further tests cover Euler conversion, the start, stop and
 * reference values of a clip, and the agreement between the per-value look-up and the path for
 * kinds marked as fully animated.
 */
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/Animator/Playables/ClipValueWriter.h"
#include "Runtime/Animator/Tests/EulerOrderCases.h"
#include "Runtime/Animator/Tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace animrt::math;

// One value of each written kind: position, quaternion, scale, float, int.
struct WriterStores
{
    TrackingAllocator allocator;
    // The arrays and the mask below are created from this layout, so it must be declared before
    // them.
    ValueArrayConstant* constant = MakeValueConstant(allocator,
        {ValueConstant {1, 0, kPositionType, 0}, ValueConstant {2, 0, kQuaternionType, 0},
            ValueConstant {3, 0, kScaleType, 0}, ValueConstant {4, 0, kFloatType, 0},
            ValueConstant {5, 0, kIntType, 0}});
    ValueArray* defaults = CreateValueArray(*constant, allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);

    // Each is the index of the value's first curve. A position, scale or Euler rotation reads
    // three curves from there, a quaternion four, a float or object reference one.
    int16_t position = -1, rotation = -1, euler = -1, eulerOrder = 0, scale = -1, floatCurve = -1, pptr = -1;
    std::vector<PPtr<Object>> objects;

    // The record points into this object and does not own anything. Build it after objects is
    // filled, since its pointer and count are taken at the call.
    AnimationSetClip Record()
    {
        AnimationSetClip record {};
        record.positionCurves = &position;
        record.rotationCurves = &rotation;
        record.eulerCurves = &euler;
        record.eulerOrders = &eulerOrder;
        record.scaleCurves = &scale;
        record.floatCurves = &floatCurve;
        record.pptrCurves = &pptr;
        record.pptrCurveMapping = objects.data();
        record.pptrCurveMappingCount = uint32_t(objects.size());
        return record;
    }
    // Builds a new record per call, so index changes made between writes take effect. defaultMark
    // is what the mask gets for values that no curve animates.
    void Write(const std::vector<float>& curves, uint8_t defaultMark = 0)
    {
        const AnimationSetClip record = Record();
        WriteValuesFromClip(*defaults, curves.data(), record, 4, *values, *mask, defaultMark);
    }
    // Releases in reverse order of creation, with the layout last.
    ~WriterStores()
    {
        DestroyValueArrayMask(mask, allocator);
        DestroyValueArray(values, allocator);
        DestroyValueArray(defaults, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
};

void ExpectSameRotation(const float4& actual, const float4& expected, const char* what)
{
    // q and -q are one rotation; the writer keeps the sign its formula gives.
    const float sign = dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    ExpectFloat4Near(sign * actual, expected, what, 2e-3f);
}
} // namespace

TEST(ClipValueWriter, EulerAnglesFollowEachRotationOrder)
{
    for (const EulerOrderCase& c : kEulerOrderCases)
    {
        const float4 q = EulerDegreesToQuaternion(c.degrees, c.order);
        const std::string what = "order " + std::to_string(c.order) + " angles " + std::to_string(c.degrees[0]) + ", "
            + std::to_string(c.degrees[1]) + ", " + std::to_string(c.degrees[2]);
        ExpectSameRotation(q, float4(c.quaternion[0], c.quaternion[1], c.quaternion[2], c.quaternion[3]), what.c_str());
    }
    const float zero[3] = {0, 0, 0};
    // With zero angles the order cannot matter, and the identity must come out exactly, without
    // tolerance.
    for (int order = 0; order < 6; ++order)
        EXPECT_EQ(EulerDegreesToQuaternion(zero, order), float4(0, 0, 0, 1)) << order;
    // The polynomial sine and cosine give a quaternion close to unit length, not renormalised.
    const float quarter[3] = {90, 0, 0};
    // 90 degrees about x gives the sine and cosine of 45 degrees in x and w.
    const float4 q = EulerDegreesToQuaternion(quarter, 0);
    EXPECT_NEAR(q.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(q.w, 0.7071f, 1e-4f);
}

TEST(ClipValueWriter, AnimatedValuesComeFromCurvesAndTheRestFromDefaults)
{
    WriterStores stores;
    // This default must not show, as the position has curves. The float and the int have none and
    // must keep their defaults of 9 and 11.
    stores.defaults->m_PositionValues[0] = float4(7, 7, 7, 0);
    stores.defaults->m_FloatValues[0] = 9.0f;
    stores.defaults->m_IntValues[0] = 11;
    // The nine curves split into position at 0 to 2, Euler angles at 3 to 5 and scale at 6 to 8.
    // The rotation index stays -1, so the Euler curves supply the quaternion.
    stores.position = 0;
    stores.euler = 3;
    stores.eulerOrder = 0;
    stores.scale = 6;
    const std::vector<float> curves {1, 2, 3, 90, 0, 0, 4, 5, 6};

    // The second pass writes over the results of the first, so the mask entries of unanimated
    // values must be written anew each time, not just left alone.
    for (uint8_t defaultMark : {uint8_t(0), uint8_t(1)})
    {
        stores.Write(curves, defaultMark);
        // The fourth component is filled in by kind: 0 for a position, 1 for a scale.
        EXPECT_EQ(stores.values->m_PositionValues[0], float4(1, 2, 3, 0));
        EXPECT_EQ(stores.values->m_ScaleValues[0], float4(4, 5, 6, 1));
        ExpectSameRotation(stores.values->m_QuaternionValues[0], float4(0.7071068f, 0, 0, 0.7071068f), "euler");
        EXPECT_EQ(stores.values->m_FloatValues[0], 9.0f);
        EXPECT_EQ(stores.values->m_IntValues[0], 11);
        EXPECT_EQ(stores.mask->m_PositionValues[0], 1);
        EXPECT_EQ(stores.mask->m_QuaternionValues[0], 1);
        EXPECT_EQ(stores.mask->m_FloatValues[0], defaultMark);
        EXPECT_EQ(stores.mask->m_IntValues[0], defaultMark);
    }
}

// The curve value is cut to a whole index, and the int value receives the instance ID of the
// object there: 2.7 picks index 2, which is 42. An index outside the three objects gives the
// default.
TEST(ClipValueWriter, ObjectReferenceCurvesIndexTheClipsObjectsWithinTheirCount)
{
    WriterStores stores;
    stores.defaults->m_IntValues[0] = -5;
    stores.objects = {PPtr<Object>(InstanceID(40)), PPtr<Object>(InstanceID(41)), PPtr<Object>(InstanceID(42))};
    stores.pptr = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float curve;
        int32_t expected;
    } cases[] = {{0.0f, 40}, {2.7f, 42}, {1.0f, 41}, {3.0f, -5}, {-1.0f, -5}, {-0.5f, -5}, {nan, -5}, {1e30f, -5}};
    // -0.5 would become index 0 if it were cut before the range test, so the sign has to be tested
    // on the float. NaN and 1e30 have no valid integer conversion and must be caught before one is
    // made.
    for (const auto& c : cases)
    {
        stores.Write({c.curve});
        EXPECT_EQ(stores.values->m_IntValues[0], c.expected) << c.curve;
        EXPECT_EQ(stores.mask->m_IntValues[0], 1) << "the clip animates the value either way";
    }
}

TEST(ClipValueWriter, DeltaValuesTakeStartStopAndReferenceOfMaskedValues)
{
    WriterStores stores;
    stores.position = 0;
    stores.rotation = 3;
    stores.floatCurve = 7;
    ClipMuscleConstant constant;
    // Curve i starts at i and stops at 10 + i, so a result shows which curve it came from.
    // Position uses 0 to 2, rotation 3 to 6 and the float 7.
    std::vector<ValueDelta> deltas(8);
    for (size_t i = 0; i < deltas.size(); ++i)
        deltas[i] = ValueDelta {float(i), float(10 + i)};
    constant.m_ValueArrayDelta.Set(deltas.data(), uint32_t(deltas.size()));
    ValueArray* start = CreateValueArray(*stores.constant, stores.allocator);
    ValueArray* stop = CreateValueArray(*stores.constant, stores.allocator);
    ValueArray* reference = CreateValueArray(*stores.constant, stores.allocator);
    // Everything is switched on except the float, which has a curve but must be left as it was
    // created.
    SetValueMask(*stores.mask, true);
    stores.mask->m_FloatValues[0] = 0;

    WriteClipDeltaValues(constant, stores.Record(), *stores.mask, *start, *stop, *reference);
    EXPECT_EQ(start->m_PositionValues[0], float4(0, 1, 2, 0));
    EXPECT_EQ(stop->m_PositionValues[0], float4(10, 11, 12, 0));
    // The four curves are copied as they are; (3, 4, 5, 6) is not brought to unit length.
    EXPECT_EQ(start->m_QuaternionValues[0], float4(3, 4, 5, 6));
    EXPECT_EQ(stop->m_QuaternionValues[0], float4(13, 14, 15, 16));
    EXPECT_EQ(reference->m_PositionValues[0], start->m_PositionValues[0]) << "no reference pose: the start";
    EXPECT_EQ(start->m_FloatValues[0], 0.0f) << "masked out";
    EXPECT_EQ(start->m_ScaleValues[0], float4(1, 1, 1, 1)) << "no curve";

    // One reference value per curve, at the same indices as the deltas. Once it is set, the
    // reference no longer follows the start.
    std::vector<float> pose {20, 21, 22, 23, 24, 25, 26, 27};
    constant.m_ValueArrayReferencePose.Set(pose.data(), uint32_t(pose.size()));
    // With the mask entry on, the float is now written from curve 7: stop 10 + 7 = 17 and
    // reference 20 + 7 = 27.
    stores.mask->m_FloatValues[0] = 1;
    WriteClipDeltaValues(constant, stores.Record(), *stores.mask, *start, *stop, *reference);
    EXPECT_EQ(reference->m_PositionValues[0], float4(20, 21, 22, 0));
    EXPECT_EQ(reference->m_FloatValues[0], 27.0f);
    EXPECT_EQ(stop->m_FloatValues[0], 17.0f);

    DestroyValueArray(reference, stores.allocator);
    DestroyValueArray(stop, stores.allocator);
    DestroyValueArray(start, stores.allocator);
}

TEST(ClipValueWriter, KindsMarkedAllAnimatedWriteWhatTheLookUpWrites)
{
    // Three positions, two rotations and two scales, their curves out of value order (as a set
    // sorted by path lays them), the rotations' first with an Euler curve beside it.
    TrackingAllocator allocator;
    ValueArrayConstant* constant = MakeValueConstant(allocator,
        {ValueConstant {1, 0, kPositionType, 0}, ValueConstant {2, 0, kPositionType, 1},
            ValueConstant {3, 0, kPositionType, 2}, ValueConstant {4, 0, kQuaternionType, 0},
            ValueConstant {5, 0, kQuaternionType, 1}, ValueConstant {6, 0, kScaleType, 0},
            ValueConstant {7, 0, kScaleType, 1}, ValueConstant {8, 0, kFloatType, 0}});
    // First curves per value: the positions read 9 to 11, 0 to 2 and 3 to 5. A path that copied
    // curves straight through in value order would give other results.
    int16_t positions[3] = {9, 0, 3};
    int16_t rotations[2] = {18, 12};
    // Rotation 0 has both quaternion curves at 18 and Euler curves at 6, so both paths must make
    // the same choice between them. Rotation 1 has only quaternion curves.
    int16_t eulers[2] = {6, -1};
    int16_t eulerOrders[2] = {0, -1};
    int16_t scales[2] = {25, 22};
    int16_t floats[1] = {-1};
    // Distinct bits per curve, a NaN among them, so that any other curve or order shows.
    std::vector<float> curves(28);
    for (size_t c = 0; c < curves.size(); ++c)
        curves[c] = 1.5f + float(c);
    // Curve 13 is the second component of rotation 1, which reads 12 to 15.
    curves[13] = std::numeric_limits<float>::quiet_NaN();
    // Each kind is marked alone, where the other kinds still take the look-up, and then all three
    // together with both default marks.
    const struct
    {
        uint8_t kinds;
        uint8_t defaultMark;
    } cases[] = {{kAnimatedPositions, 0}, {kAnimatedRotations, 1}, {kAnimatedScales, 0},
        {kAnimatedPositions | kAnimatedRotations | kAnimatedScales, 0},
        {kAnimatedPositions | kAnimatedRotations | kAnimatedScales, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.kinds) * 10 + c.defaultMark);
        // The record starts with no kinds marked, so the first write below takes the look-up for
        // everything and serves as the reference.
        AnimationSetClip record {nullptr, 0, positions, rotations, eulers, eulerOrders, scales, floats, nullptr,
            nullptr, 0, 0};
        ValueArray* defaults = CreateValueArray(*constant, allocator);
        defaults->m_FloatValues[0] = 3.0f;
        ValueArray* looked = CreateValueArray(*constant, allocator);
        ValueArray* marked = CreateValueArray(*constant, allocator);
        ValueArrayMask* lookedMask = CreateValueArrayMask(*constant, allocator);
        ValueArrayMask* markedMask = CreateValueArrayMask(*constant, allocator);
        WriteValuesFromClip(*defaults, curves.data(), record, 4, *looked, *lookedMask, c.defaultMark);
        // Only the marks change between the two writes; curves, defaults and indices stay the
        // same.
        record.animatedKinds = c.kinds;
        WriteValuesFromClip(*defaults, curves.data(), record, 4, *marked, *markedMask, c.defaultMark);

        // Compared as bytes because the NaN would not equal itself in a float comparison.
        EXPECT_EQ(std::memcmp(marked->m_PositionValues.begin(), looked->m_PositionValues.begin(), 3 * sizeof(float4)), 0);
        EXPECT_EQ(std::memcmp(marked->m_QuaternionValues.begin(), looked->m_QuaternionValues.begin(), 2 * sizeof(float4)), 0);
        EXPECT_EQ(std::memcmp(marked->m_ScaleValues.begin(), looked->m_ScaleValues.begin(), 2 * sizeof(float4)), 0);
        // The float has no curve and its kind is not marked, so the default and the default mark
        // must come through on the marked path too.
        EXPECT_EQ(marked->m_FloatValues[0], 3.0f);
        EXPECT_EQ(std::vector<uint8_t>(markedMask->m_PositionValues.begin(), markedMask->m_PositionValues.end()),
            std::vector<uint8_t>(lookedMask->m_PositionValues.begin(), lookedMask->m_PositionValues.end()));
        EXPECT_EQ(std::vector<uint8_t>(markedMask->m_QuaternionValues.begin(), markedMask->m_QuaternionValues.end()),
            std::vector<uint8_t>(lookedMask->m_QuaternionValues.begin(), lookedMask->m_QuaternionValues.end()));
        EXPECT_EQ(std::vector<uint8_t>(markedMask->m_ScaleValues.begin(), markedMask->m_ScaleValues.end()),
            std::vector<uint8_t>(lookedMask->m_ScaleValues.begin(), lookedMask->m_ScaleValues.end()));
        EXPECT_EQ(markedMask->m_FloatValues[0], c.defaultMark);

        DestroyValueArrayMask(markedMask, allocator);
        DestroyValueArrayMask(lookedMask, allocator);
        DestroyValueArray(marked, allocator);
        DestroyValueArray(looked, allocator);
        DestroyValueArray(defaults, allocator);
    }
    DestroyValueArrayConstant(constant, allocator);
}
