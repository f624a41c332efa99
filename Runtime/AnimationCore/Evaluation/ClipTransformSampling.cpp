/*
 * Maps normalised time to clip seconds and assembles transforms from runs of seven entries in the
 * clip's index table. Sampled curves and stored start or stop values both pass through
 * BuildTransform, differing only in the callback that supplies a value and in the bound on its
 * index. The public getters just pick the first entry of the run. SampleHumanPrevTransforms joins
 * the two halves, computing one time and sampling four transforms at it through the same
 * ClipMemory.
 */
#include "Runtime/AnimationCore/Evaluation/ClipTransformSampling.h"

#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"

#include <algorithm>
#include <cmath>

using namespace animrt::math;

namespace
{
// Seven components from value(curve index), missing ones 0 (Q.w 1). The index table comes from
// data: an index outside the clip counts as no curve.
template<class Value> xform BuildTransform(const ClipMuscleConstant& constant, uint32_t firstMuscle, uint32_t curveCount, Value value)
{
    float components[kTransformMuscles];
    for (uint32_t c = 0; c < kTransformMuscles; ++c)
    {
        const int32_t curve = constant.m_IndexArray[firstMuscle + c];
        // The callback runs only for an index within the bound, so it needs no check of its own.
        // Defaulting the seventh component to 1 makes a rotation without curves the identity
        // instead of a zero quaternion that cannot be normalised.
        components[c] = curve >= 0 && uint32_t(curve) < curveCount ? value(uint32_t(curve)) : (c == 6 ? 1.0f : 0.0f);
    }
    // The four rotation components are interpolated as separate curves, so their length drifts
    // from 1 between keys.
    return {float4(components[0], components[1], components[2], 0), quatNormalize(float4(components[3], components[4], components[5], components[6])),
        float4(1, 1, 1, 1)};
}

xform SampledTransform(const ClipMuscleConstant& constant, ClipMemory& memory, uint32_t firstMuscle, float time)
{
    const Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return xform();
    // All components share one time, so at most the first streamed curve moves the key reader.
    return BuildTransform(constant, firstMuscle, GetClipCurveCount(*clip),
        [&](uint32_t curve) { return EvaluateClipCurve(*clip, time, memory, curve); });
}

xform StoredTransform(const ClipMuscleConstant& constant, uint32_t firstMuscle, bool stop)
{
    const BlobArray<ValueDelta>& deltas = constant.m_ValueArrayDelta;
    // The stored values are looked up by the same curve indexes, but bounded by their own count,
    // so this works without the clip itself.
    return BuildTransform(constant, firstMuscle, deltas.count,
        [&](uint32_t curve) { return stop ? deltas[curve].m_Stop : deltas[curve].m_Start; });
}

// One mapped component out of seven is enough. Only the table is consulted, not the curve data.
bool HasCurves(const ClipMuscleConstant& constant, uint32_t firstMuscle)
{
    const int32_t* indices = constant.m_IndexArray + firstMuscle;
    return std::any_of(indices, indices + kTransformMuscles, [](int32_t index) { return index != -1; });
}
} // namespace

// Looping at 2.25 with offset 0.5 shifts to 2.75: cycle 2, fraction 0.75, and between 1 and 3
// seconds the result is 2.5. With a negative speed the fraction becomes 0.25 and the result 1.5.
float ComputeClipTime(bool loop, float& normalizedOut, float& cycleOut, bool negative, float normalizedTime, float startTime,
    float stopTime, float cycleOffset, float speed)
{
    float whole = 0.0f;
    const float fraction = SplitWhole(normalizedTime + cycleOffset, whole);
    cycleOut = whole;
    float u = 0.0f;
    // The fraction of a negative time is negative or -0, so adding 1 turns -0.25 into 0.75 and
    // exactly -1 into the stop time. Without looping the cycle offset does not shift the pose,
    // though cycleOut still includes it.
    if (loop)
        u = negative ? fraction + 1.0f : fraction;
    else
        u = std::clamp(normalizedTime, 0.0f, 1.0f);
    if (std::signbit(speed))
        u = 1.0f - u;
    // Holds the position after any reversal, matching the returned time.
    normalizedOut = u;
    return startTime + u * (stopTime - startTime);
}

xform EvaluateMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return SampledTransform(constant, memory, kMotionFirstMuscle, time);
}

xform EvaluateRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    return SampledTransform(constant, memory, kRootFirstMuscle, time);
}

xform EvaluateGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, uint32_t goal, float time)
{
    return SampledTransform(constant, memory, kGoalFirstMuscle + kTransformMuscles * goal, time);
}

xform GetMotionStartX(const ClipMuscleConstant& constant)
{
    return StoredTransform(constant, kMotionFirstMuscle, false);
}

xform GetMotionStopX(const ClipMuscleConstant& constant)
{
    return StoredTransform(constant, kMotionFirstMuscle, true);
}

xform GetRootStartX(const ClipMuscleConstant& constant)
{
    return StoredTransform(constant, kRootFirstMuscle, false);
}

xform GetRootStopX(const ClipMuscleConstant& constant)
{
    return StoredTransform(constant, kRootFirstMuscle, true);
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    return HasCurves(constant, kMotionFirstMuscle);
}

bool HasRootCurves(const ClipMuscleConstant& constant)
{
    return HasCurves(constant, kRootFirstMuscle);
}

void SampleHumanPrevTransforms(const ClipMuscleConstant& constant, const ClipMotionInput& input, RootMotionOutput& output,
    ClipMemory& memory)
{
    float normalized = 0.0f;
    float cycle = 0.0f;
    const float time = ComputeClipTime(constant.m_LoopTime, normalized, cycle, input.m_Time < 0.0f, input.m_PrevTime,
        constant.m_StartTime, constant.m_StopTime, constant.m_CycleOffset + input.m_CycleOffset, input.m_Speed);
    // The reader is left at the previous time, so in forward playback a later sample at the
    // current time reads on instead of restarting the stream.
    output.m_PrevMotionX = EvaluateMotionX(constant, memory, time);
    output.m_PrevRootX = EvaluateRootX(constant, memory, time);
    output.m_PrevLeftFootX = EvaluateGoalX(constant, memory, 0, time);
    output.m_PrevRightFootX = EvaluateGoalX(constant, memory, 1, time);
}
