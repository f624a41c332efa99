/*
 * Scatters a flat array of sampled curve floats into typed value arrays: for each value, a
 * per-kind map gives the index of its first curve, or -1 for none. WriteValuesFromClip takes a
 * straight copy for kinds the clip covers completely and otherwise picks curve or default value by
 * value, recording the choice in the mask. Rotations come from quaternion curves or from Euler
 * curves converted through a polynomial sine. WriteClipDeltaValues walks the same maps but reads
 * the clip constant's start, stop and reference pose. Nothing is kept between calls.
 */
#include "Runtime/Animator/Playables/ClipValueWriter.h"

#include "Runtime/AnimationCore/Constants/ValueArray.h"
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayMask.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"

#include <cmath>
#include <cstring>

using animrt::math::float4;

namespace
{
// Only the terms that mix sines of several axes change sign with the order. The terms that survive
// a rotation about one axis (a.x, b.y, a.z, a.w) are +1 in every row, so such a rotation gives the
// same quaternion for all six orders.
struct EulerOrderSigns
{
    // Signs for product vector a in EulerDegreesToQuaternion; t1 holds those for b.
    float4 t0;
    float4 t1;
};

// Per rotation order, the signs of the two halves of the composed quaternion.
constexpr EulerOrderSigns kEulerOrderSigns[6] = {
    {{1, 1, 1, 1}, {-1, 1, -1, 1}},
    {{1, 1, 1, 1}, {1, 1, -1, -1}},
    {{1, -1, 1, 1}, {-1, 1, 1, 1}},
    {{1, 1, 1, 1}, {-1, 1, 1, -1}},
    {{1, -1, 1, 1}, {1, 1, -1, 1}},
    {{1, -1, 1, 1}, {1, 1, 1, -1}},
};

// Round to nearest the way the vector code does it: add and subtract 2^23 carrying the sign.
float RoundBySignedMagic(float x)
{
    // From 2^23 on, neighbouring floats are 1 apart, so the addition itself drops the fraction:
    // 0.3 gives 0, and -0.7 becomes -8388609 and then -1. Ties go to the even integer. The
    // constant takes the sign of x so that the sum moves away from zero and stays in that range.
    const float magic = std::copysign(8388608.0f, x);
    // Volatile forces the rounded sum to be stored; without it, relaxed floating-point settings
    // could cancel the two constants and return x unrounded.
    volatile float shifted = x + magic;
    return shifted - magic;
}

// Cosine and sine of an angle given in turns.
float TurnCos(float turns)
{
    // Subtracting the nearest whole turn leaves at most half a turn either way, so the polynomial
    // gets an argument from -0.25 to 0.25. An angle of 0 maps to 0.25 (cosine 1), a quarter turn
    // to 0, half a turn to -0.25 (cosine -1).
    return animrt::math::fastTurnPolynomial(0.25f - std::fabs(turns - RoundBySignedMagic(turns)));
}
float TurnSin(float turns)
{
    // The sine is the cosine a quarter turn earlier, so the same reduction serves both.
    const float shifted = turns - 0.25f;
    return animrt::math::fastTurnPolynomial(0.25f - std::fabs(shifted - RoundBySignedMagic(shifted)));
}

float4 Vector3At(const float* out, int32_t first, float w)
{
    return float4(out[first], out[first + 1], out[first + 2], w);
}

// The curve value is an index into the clip's object list: with three entries, 2.9 selects entry
// 2, while 3.0 and -0.5 give the fallback.
int32_t ObjectReferenceAt(const AnimationSetClip& clipRecord, int32_t intStride, float curveValue, int32_t fallback)
{
    // Truncation of a value outside [0, count) would read past the list (or is undefined for NaN).
    if (!(curveValue >= 0.0f) || clipRecord.pptrCurveMapping == nullptr || intStride <= 0)
        return fallback;
    const float index = std::trunc(curveValue);
    // Compared while still a float, so infinity and huge values are turned away before the
    // conversion to size_t, which would be undefined for them.
    if (!(index < float(clipRecord.pptrCurveMappingCount)))
        return fallback;
    const size_t byteOffset = size_t(index) * size_t(intStride);
    // The stride comes from the caller and may differ from the size of a list entry, so a valid
    // index alone does not keep the word inside the list.
    if (byteOffset + sizeof(int32_t) > size_t(clipRecord.pptrCurveMappingCount) * sizeof(PPtr<Object>))
        return fallback;
    int32_t word;
    // Copied bytewise because the offset need not be aligned for an int32_t, nor is the entry
    // declared as one.
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(clipRecord.pptrCurveMapping) + byteOffset, sizeof(word));
    return word;
}

// A clip without a map for a kind reads as one whose every entry is -1, so callers test for a
// single marker.
int32_t CurveAt(const int16_t* curves, uint32_t value)
{
    return curves != nullptr ? curves[value] : -1;
}

// Positions (w 0) and scales (w 1): three curves from the value's first.
void WriteVectorValues(const int16_t* curves, const float* clipOutput, float w, const BlobArray<float4>& defaults,
    BlobArray<float4>& values, BlobArray<uint8_t>& mask, uint8_t defaultMark)
{
    // Resolved once: a store through an offset pointer could change the offset, so the compiler
    // would resolve the three arrays again for every value.
    float4* out = values.begin();
    const float4* fallback = defaults.begin();
    uint8_t* written = mask.begin();
    for (uint32_t i = 0, count = values.count; i < count; ++i)
    {
        const int32_t j = CurveAt(curves, i);
        out[i] = j != -1 ? Vector3At(clipOutput, j, w) : fallback[i];
        written[i] = j != -1 ? 1 : defaultMark;
    }
}

// Every value animated: no default to choose, every flag 1.
void WriteAnimatedVectors(const int16_t* curves, const float* clipOutput, float w, BlobArray<float4>& values,
    BlobArray<uint8_t>& mask)
{
    // Precondition: the map is present and has no -1 entry, since the indices are used unchecked.
    // An empty store can still arrive here, because the caller tests the kind's flag before the
    // count.
    const uint32_t count = values.count;
    if (count == 0)
        return;
    float4* out = values.begin();
    for (uint32_t i = 0; i < count; ++i)
        out[i] = Vector3At(clipOutput, curves[i], w);
    FillMaskFlags(mask.begin(), 1, count);
}
} // namespace

float4 EulerDegreesToQuaternion(const float* degrees, int32_t order)
{
    // Half angles in turns.
    const float scale = 0.017453292f * 0.5f * 0.15915494f;
    // The scale amounts to 1/720, as a quaternion uses half angles: 90 degrees becomes 0.125
    // turns, which is 45 degrees.
    const float ux = degrees[0] * scale;
    const float uy = degrees[1] * scale;
    const float uz = degrees[2] * scale;
    const float cx = TurnCos(ux), cy = TurnCos(uy), cz = TurnCos(uz);
    const float sx = TurnSin(ux), sy = TurnSin(uy), sz = TurnSin(uz);
    // Codes outside 0-5 use row 0. That includes the -1 CurveAt returns when the clip has no order
    // map.
    const EulerOrderSigns& signs = kEulerOrderSigns[order >= 0 && order < 6 ? order : 0];
    const float4 a(sx * cy * cz, sx * cy * sz, cx * cy * sz, cx * cy * cz);
    const float4 b(cx * sy * sz, cx * sy * cz, sx * sy * cz, sx * sy * sz);
    // For 90 degrees about x alone, sx and cx are about 0.707, a is (0.707, 0, 0, 0.707) and b is
    // zero, so the result is a itself in any order.
    return float4(signs.t0.x * a.x + signs.t1.x * b.x, signs.t0.y * a.y + signs.t1.y * b.y,
        signs.t0.z * a.z + signs.t1.z * b.z, signs.t0.w * a.w + signs.t1.w * b.w);
}

namespace
{
void WriteRotationValues(const ValueArray& defaults, const float* clipOutput, const AnimationSetClip& clipRecord,
    ValueArray& values, ValueArrayMask& mask, uint8_t defaultMark)
{
    float4* rotations = values.m_QuaternionValues.begin();
    const float4* defaultRotations = defaults.m_QuaternionValues.begin();
    uint8_t* rotationMask = mask.m_QuaternionValues.begin();
    for (uint32_t i = 0, count = values.m_QuaternionValues.count; i < count; ++i)
    {
        const int32_t j = CurveAt(clipRecord.rotationCurves, i);
        const int32_t e = CurveAt(clipRecord.eulerCurves, i);
        // A quaternion curve wins over an Euler curve for the same value; the default is used only
        // when both are missing.
        if (j != -1)
            rotations[i] = float4(clipOutput[j], clipOutput[j + 1], clipOutput[j + 2], clipOutput[j + 3]);
        else if (e != -1)
            rotations[i] = EulerDegreesToQuaternion(clipOutput + e, CurveAt(clipRecord.eulerOrders, i));
        else
            rotations[i] = defaultRotations[i];
        rotationMask[i] = j != -1 || e != -1 ? 1 : defaultMark;
    }
}

void WriteAnimatedRotations(
    const int16_t* curves, const float* clipOutput, BlobArray<float4>& values, BlobArray<uint8_t>& mask)
{
    const uint32_t count = values.count;
    if (count == 0)
        return;
    float4* out = values.begin();
    for (uint32_t i = 0; i < count; ++i)
    {
        // Reads quaternion curves only, so a value driven by Euler curves must go through
        // WriteRotationValues instead.
        const float* q = clipOutput + curves[i];
        out[i] = float4(q[0], q[1], q[2], q[3]);
    }
    FillMaskFlags(mask.begin(), 1, count);
}

void WriteScalarValues(const ValueArray& defaults, const float* clipOutput, const AnimationSetClip& clipRecord,
    int32_t intStride, ValueArray& values, ValueArrayMask& mask, uint8_t defaultMark)
{
    for (uint32_t i = 0; i < values.m_FloatValues.count; ++i)
    {
        const int32_t j = CurveAt(clipRecord.floatCurves, i);
        values.m_FloatValues[i] = j != -1 ? clipOutput[j] : defaults.m_FloatValues[i];
        mask.m_FloatValues[i] = j != -1 ? 1 : defaultMark;
    }
    for (uint32_t i = 0; i < values.m_IntValues.count; ++i)
    {
        const int32_t j = CurveAt(clipRecord.pptrCurves, i);
        values.m_IntValues[i] = j != -1
            ? ObjectReferenceAt(clipRecord, intStride, clipOutput[j], defaults.m_IntValues[i])
            : defaults.m_IntValues[i];
        // The mask tells whether a curve exists, not whether its index was usable: a value that
        // fell back to the default inside ObjectReferenceAt is still marked 1.
        mask.m_IntValues[i] = j != -1 ? 1 : defaultMark;
    }
}
} // namespace

void WriteValuesFromClip(const ValueArray& defaults, const float* clipOutput, const AnimationSetClip& clipRecord,
    int32_t intStride, ValueArray& values, ValueArrayMask& mask, uint8_t defaultMark)
{
    // A set bit promises a curve for every value of that kind, which lets the loop drop the
    // per-value test and the defaults. Floats and object references have no such shortcut here.
    const uint8_t animated = clipRecord.animatedKinds;
    if ((animated & kAnimatedPositions) != 0)
        WriteAnimatedVectors(clipRecord.positionCurves, clipOutput, 0.0f, values.m_PositionValues, mask.m_PositionValues);
    else if (values.m_PositionValues.count != 0)
        WriteVectorValues(clipRecord.positionCurves, clipOutput, 0.0f, defaults.m_PositionValues,
            values.m_PositionValues, mask.m_PositionValues, defaultMark);
    if ((animated & kAnimatedRotations) != 0)
        WriteAnimatedRotations(clipRecord.rotationCurves, clipOutput, values.m_QuaternionValues, mask.m_QuaternionValues);
    else if (values.m_QuaternionValues.count != 0)
        WriteRotationValues(defaults, clipOutput, clipRecord, values, mask, defaultMark);
    if ((animated & kAnimatedScales) != 0)
        WriteAnimatedVectors(clipRecord.scaleCurves, clipOutput, 1.0f, values.m_ScaleValues, mask.m_ScaleValues);
    else if (values.m_ScaleValues.count != 0)
        WriteVectorValues(clipRecord.scaleCurves, clipOutput, 1.0f, defaults.m_ScaleValues, values.m_ScaleValues,
            mask.m_ScaleValues, defaultMark);
    WriteScalarValues(defaults, clipOutput, clipRecord, intStride, values, mask, defaultMark);
}

namespace
{
struct DeltaReader
{
    // Held by reference, so a reader must not outlive the constant it was made from.
    const ClipMuscleConstant& constant;

    float Start(int32_t curve) const { return constant.m_ValueArrayDelta[curve].m_Start; }
    float Stop(int32_t curve) const { return constant.m_ValueArrayDelta[curve].m_Stop; }
    float Reference(int32_t curve) const
    {
        // Without a stored reference pose the start stands in, so the reference equals the start
        // for that clip.
        return constant.m_ValueArrayReferencePose.count != 0 ? constant.m_ValueArrayReferencePose[curve] : Start(curve);
    }
    template<class Read> float4 Gather(Read read, int32_t first, int32_t count, float w) const
    {
        // Lanes no curve fills keep these values: three-curve reads leave w as passed, 0 for
        // positions and 1 for scales. With 10 curves and a first index of 7, a four-curve read
        // takes 7, 8 and 9 and leaves the last lane at w.
        float lanes[4] = {0.0f, 0.0f, 0.0f, w};
        // An Euler index takes four curves as a rotation does; the last may lie past the clip's.
        for (int32_t k = 0; k < count && uint32_t(first + k) < constant.m_ValueArrayDelta.count; ++k)
            lanes[k] = (this->*read)(first + k);
        return float4(lanes[0], lanes[1], lanes[2], lanes[3]);
    }
    // The start, stop and reference of `count` curves from `first` into one value of each store.
    void Fill(BlobArray<float4>& start, BlobArray<float4>& stop, BlobArray<float4>& reference, uint32_t value,
        int32_t first, int32_t count, float w) const
    {
        start[value] = Gather(&DeltaReader::Start, first, count, w);
        stop[value] = Gather(&DeltaReader::Stop, first, count, w);
        reference[value] = Gather(&DeltaReader::Reference, first, count, w);
    }
};
} // namespace

void WriteClipDeltaValues(const ClipMuscleConstant& clipConstant, const AnimationSetClip& clipRecord,
    const ValueArrayMask& mask, ValueArray& start, ValueArray& stop, ValueArray& reference)
{
    const DeltaReader reader {clipConstant};
    // The mask's counts drive every loop, so start, stop and reference must each hold at least
    // that many values of each kind.
    for (uint32_t i = 0; i < mask.m_PositionValues.count; ++i)
    {
        const int32_t j = CurveAt(clipRecord.positionCurves, i);
        if (mask.m_PositionValues[i] != 0 && j != -1)
            reader.Fill(start.m_PositionValues, stop.m_PositionValues, reference.m_PositionValues, i, j, 3, 0.0f);
    }
    for (uint32_t i = 0; i < mask.m_QuaternionValues.count; ++i)
    {
        int32_t j = CurveAt(clipRecord.rotationCurves, i);
        // Same precedence as in WriteRotationValues: Euler curves count only where no quaternion
        // curve exists.
        if (j == -1)
            j = CurveAt(clipRecord.eulerCurves, i);
        if (mask.m_QuaternionValues[i] != 0 && j != -1)
            reader.Fill(start.m_QuaternionValues, stop.m_QuaternionValues, reference.m_QuaternionValues, i, j, 4, 0.0f);
    }
    for (uint32_t i = 0; i < mask.m_ScaleValues.count; ++i)
    {
        const int32_t j = CurveAt(clipRecord.scaleCurves, i);
        if (mask.m_ScaleValues[i] != 0 && j != -1)
            reader.Fill(start.m_ScaleValues, stop.m_ScaleValues, reference.m_ScaleValues, i, j, 3, 1.0f);
    }
    for (uint32_t i = 0; i < mask.m_FloatValues.count; ++i)
    {
        const int32_t j = CurveAt(clipRecord.floatCurves, i);
        // A non-zero mask is not enough: a value marked through a non-zero defaultMark has no
        // curve to read, so its three outputs stay untouched.
        if (mask.m_FloatValues[i] == 0 || j == -1)
            continue;
        start.m_FloatValues[i] = reader.Start(j);
        stop.m_FloatValues[i] = reader.Stop(j);
        reference.m_FloatValues[i] = reader.Reference(j);
    }
}
