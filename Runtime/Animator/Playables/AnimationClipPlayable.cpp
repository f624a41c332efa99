/*
 * Plays one clip in a playable graph. PrepareFrame and SetTime move the clock and keep the time
 * before it; Bind finds the clip's entry in the context and makes the sampling memory; Evaluate
 * samples the curves, writes masked values and root motion, then applies the additive and loop
 * corrections. Event collection reads the same clock and the clip itself, so it needs no binding.
 * Unbind frees the memory and allows a new Bind.
 */
#include "Runtime/Animator/Playables/AnimationClipPlayable.h"

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/Evaluation/ClipTransformSampling.h"
#include "Runtime/AnimationCore/Evaluation/GenericClipMotion.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayBlend.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Evaluation/XformMath.h"
#include "Runtime/AnimationCore/Human/HumanClipMotion.h"
#include "Runtime/AnimationCore/Human/HumanPoseBlend.h"
#include "Runtime/AnimationCore/Human/HumanPoseFromClip.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/ClipMuscleConstant.h"
#include "Runtime/AnimationCore/Records/AnimationSet.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/AnimationCore/Records/AvatarRecords.h"
#include "Runtime/AnimationCore/Records/ControllerState.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/ClipValueWriter.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"
#include "Runtime/Animator/Playables/RootMotionNodeRebase.h"

#include <algorithm>
#include <span>

using animrt::math::xform;

AnimationClipPlayable* AnimationClipPlayable::Construct(animrt::memory::Allocator& allocator)
{
    return ConstructAnimationPlayable<AnimationClipPlayable>(allocator);
}

AnimationClipPlayable::~AnimationClipPlayable()
{
    FreeBoundMemory();
}

void AnimationClipPlayable::PrepareFrame(const PlayableFrameInfo& frame)
{
    // The frame id keeps the clock from advancing twice when one frame reaches this playable more
    // than once. A speed of 2 over a frame of 0.02 adds 0.04.
    if (GetPlayState() == kPlayStatePaused || int32_t(frame.updateId) == m_LastFrameId)
        return;
    m_PreviousTime = m_Time;
    m_Time += m_Speed * float(frame.time - frame.lastTime);
    m_LastFrameId = int32_t(frame.updateId);
}

void AnimationClipPlayable::SetTime(double time)
{
    // An evaluation right after this sees the whole jump as its step; if PrepareFrame advances
    // first, the time set here becomes the previous time.
    m_PreviousTime = m_Time;
    m_Time = float(time);
}

void AnimationClipPlayable::FreeBoundMemory()
{
    DestroyClipMemory(m_Memory.clipMemory, m_Allocator);
    DestroyClipOutput(m_Memory.clipOutput, m_Allocator);
    // The destructor comes through here even after Unbind, and stale pointers would be freed
    // twice. The constant and the binding are borrowed, so they are only forgotten.
    m_Memory.clipMemory = nullptr;
    m_Memory.clipOutput = nullptr;
    m_Memory.clipConstant = nullptr;
    m_Memory.clipBinding = nullptr;
}

void AnimationClipPlayable::Unbind()
{
    if (m_Bound != 0)
        FreeBoundMemory();
    m_Bound = 0;
}

Object* AnimationClipPlayable::GetAsset()
{
    return m_Clip;
}

void AnimationClipPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    // A playable without a clip adds nothing of its own, but the base class still gets its turn.
    if (m_Clip != nullptr)
        clips.push_back(m_Clip);
    AnimationPlayable::CollectAnimationClips(clips);
}

void AnimationClipPlayable::Bind(const PlayableEvaluationContext& context)
{
    if (m_Bound != 0)
        return;
    // Set before the search, so a clip missing from the context is not looked for again until
    // Unbind; Evaluate then finds no constant and takes the path without a clip.
    m_Bound = 1;
    if (m_Clip == nullptr)
        return;
    for (uint32_t i = 0; i < context.clipBindingCount; ++i)
    {
        const AnimationSetClip& entry = context.clipBindings[i];
        const ClipMuscleConstant* constant = m_Clip->GetMuscleClipConstant();
        if (entry.clip != m_Clip || constant == nullptr || constant->m_Clip.IsNull())
            continue;
        const uint32_t curveCount
            = context.useBindingCurveCount != 0 ? uint32_t(entry.usedCurveCount) : GetClipCurveCount(*constant->m_Clip);
        // The address of the context's entry is kept, not a copy, so the entries must outlive the
        // binding.
        m_Memory.clipBinding = &entry;
        m_Memory.clipConstant = constant;
        m_Memory.clipMemory = CreateClipMemory(*constant->m_Clip, curveCount, m_Allocator);
        m_Memory.clipOutput = CreateClipOutput(*constant->m_Clip, m_Allocator);
        return;
    }
}

void AnimationClipPlayable::EvaluateWithoutClip(const PlayableEvaluationContext& context,
    const PlayableEvaluationInput& input, PlayableEvaluationOutput& output) const
{
    // When defaults are to be written the mask is cleared and no value is set here. Otherwise the
    // mask is full and the previous values are held, or the defaults when there are no previous
    // ones.
    if (m_WriteDefaultValues != 0)
        SetValueMask(*output.valuesMask, false);
    else
    {
        SetValueMask(*output.valuesMask, true);
        const ValueArray* kept = input.previousValues != nullptr ? input.previousValues : context.defaultValues;
        if (kept != nullptr)
            ValueArrayCopy(*kept, *output.values);
    }
    ResetEvaluationMotion(context, output);
}

namespace
{
// Up to this many curves a clip is sampled into a buffer on the stack.
constexpr uint32_t kStackCurveCount = 512;

// The values of a clip at its start, stop and in its reference pose, for one evaluation.
struct ClipDeltaStores
{
    // Held by reference, so the allocator has to be declared before the stores and outlive them.
    animrt::memory::Allocator& allocator;
    ValueArray* start = nullptr;
    ValueArray* stop = nullptr;
    ValueArray* reference = nullptr;

    // All three are made together; the destructor takes a null start to mean that none exist.
    void Create(const ValueArrayConstant& constant)
    {
        start = CreateValueArray(constant, allocator);
        stop = CreateValueArray(constant, allocator);
        reference = CreateValueArray(constant, allocator);
    }
    ~ClipDeltaStores()
    {
        // Most evaluations make none: no calls then.
        if (start == nullptr)
            return;
        DestroyValueArray(reference, allocator);
        DestroyValueArray(stop, allocator);
        DestroyValueArray(start, allocator);
    }
};

// An additive humanoid clip: its pose relative to its reference pose, in the frame of the motion's
// current root, with no goals and no motion of its own.
void MakeHumanPoseAdditive(const ClipMuscleConstant& constant, HumanPose& pose, RootMotionOutput& motion)
{
    HumanPose reference;
    HumanPoseClear(reference);
    const std::span<const ValueDelta> deltas(constant.m_ValueArrayDelta.begin(), constant.m_ValueArrayDelta.count);
    // A reference pose stored with the clip is preferred; without one, the clip's start values
    // serve as the reference.
    if (!constant.m_ValueArrayReferencePose.empty())
    {
        HumanPoseFromReferencePose(constant,
            std::span<const float>(
                constant.m_ValueArrayReferencePose.begin(), constant.m_ValueArrayReferencePose.count),
            reference);
    }
    else
        HumanPoseFromStartValues(constant, deltas, reference);
    if (constant.m_Mirror)
        HumanPoseMirror(reference);
    // Reads the motion's root, so it has to come before the motion is reset at the end.
    pose.m_RootX = animrt::math::xformMul(motion.m_MotionX, pose.m_RootX);
    HumanPoseSubtract(pose, pose, reference);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xform();
    RootMotionReset(motion);
}

float GravityWeightOf(const PlayableEvaluationContext& context, const ClipMuscleConstant& constant,
    const PlayableEvaluationOutput& output)
{
    // A weight that the mask marks as written wins; index -1 means there is no such value.
    // Otherwise a humanoid or an avatar with a root motion node gets 1 or 0 from the clip's
    // vertical loop setting, and everything else gets 1.
    const int32_t index = context.gravityWeightIndex;
    if (index != -1 && output.valuesMask->m_FloatValues[uint32_t(index)] != 0)
        return output.values->m_FloatValues[uint32_t(index)];
    const bool rootMotionNode
        = context.avatarConstant != nullptr && context.avatarConstant->m_RootMotionBoneIndex != -1;
    if (context.humanoid != 0 || rootMotionNode)
        return constant.m_LoopBlendPositionY ? 1.0f : 0.0f;
    return 1.0f;
}
} // namespace

void AnimationClipPlayable::Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
    PlayableEvaluationOutput** outputPointer)
{
    PlayableEvaluationOutput& output = **outputPointer;
    const ClipMuscleConstant* constant = m_Memory.clipConstant;
    if (constant == nullptr || m_Memory.clipMemory == nullptr || m_Clip == nullptr)
    {
        EvaluateWithoutClip(context, input, output);
        return;
    }
    const bool rootMotion = context.rootMotion != 0;
    const bool human = context.humanoid != 0;
    const Clip& clip = *constant->m_Clip;
    ClipMemory& memory = *m_Memory.clipMemory;

    const float length = m_Clip->GetDuration();
    ClipMotionInput sampling;
    // Times are handed on as multiples of the clip's length: 3 in a clip of length 2 becomes 1.5.
    // A zero length gives 0 instead of a division by zero.
    sampling.m_Time = length != 0.0f ? m_Time / length : 0.0f;
    sampling.m_PrevTime = length != 0.0f ? m_PreviousTime / length : 0.0f;
    sampling.m_TargetKind = std::clamp(input.frameInput->m_TargetIndex, 0, 5);
    sampling.m_TargetTime = input.frameInput->m_TargetTime;
    sampling.m_Speed = m_TimeScale;
    sampling.m_Mirror = m_Mirror != 0;
    sampling.m_CycleOffset = m_CycleOffset;

    // Filled by the time computation and needed again by the loop correction at the very end.
    float normalized = 0.0f;
    float cycles = 0.0f;
    const float clipTime
        = ComputeClipTime(constant->m_LoopTime, normalized, cycles, sampling.m_Time < 0.0f, sampling.m_Time,
            constant->m_StartTime, constant->m_StopTime, constant->m_CycleOffset + m_CycleOffset, m_TimeScale);

    animrt::memory::AnimRuntimeAllocator temporary(kMemTempAlloc);
    // The sampled curves live only until their values are written below. On the stack they
    // share lines every clip of every Animator has just used; the playable's own buffer is one
    // more set of cold lines per clip and frame when many Animators play.
    const uint32_t curveCount = GetClipCurveCount(clip);
    float stackCurves[kStackCurveCount];
    ClipOutput stackOutput {stackCurves};
    ClipOutput* curves = m_Memory.clipOutput;
    // A clip with 512 curves still uses the stack, one with 513 the buffer made by Bind. When Bind
    // made no buffer, nothing is sampled and the span below is empty.
    if (curves != nullptr && curveCount <= kStackCurveCount)
    {
        // The curves the sampling skips (trimmed constants) zeroed, as the playable's buffer was
        // made, so that they read as they would there; the others it writes.
        std::fill(stackCurves + std::min(GetSampledCurveCount(clip, memory), curveCount), stackCurves + curveCount, 0.0f);
        curves = &stackOutput;
    }
    if (curves != nullptr)
        EvaluateClip(clip, clipTime, memory, *curves);
    const std::span<const float> sampled(
        curves != nullptr ? curves->m_Values : nullptr, curves != nullptr ? curveCount : 0);

    // A humanoid without a pose to fill drops to the generic branch, provided root motion is on.
    if (human && output.motion != nullptr && output.humanPose != nullptr)
    {
        SampleHumanPrevTransforms(*constant, sampling, *output.motion, memory);
        EvaluateHumanClipMotion(*constant, sampling, sampled, *output.motion, *output.humanPose, memory);
    }
    else if (rootMotion && output.motion != nullptr)
        EvaluateGenericClipMotion(*constant, sampling, *output.motion, memory);

    // The default set is the base when defaults are wanted or there are no previous values, so the
    // context must supply it in both cases.
    const bool useDefaults = m_WriteDefaultValues != 0 || input.previousValues == nullptr;
    const ValueArray& defaults = useDefaults ? *context.defaultValues : *input.previousValues;
    WriteValuesFromClip(defaults, sampled.data(), *m_Memory.clipBinding, context.clipValueParameter, *output.values,
        *output.valuesMask, m_WriteDefaultValues != 0 ? 0 : 1);

    const bool loopBlend = constant->m_LoopTime && constant->m_LoopBlend;
    const bool additive = input.additive != 0;
    ClipDeltaStores deltas {temporary};
    // The stores exist only under these two conditions, and each later use of start, stop or
    // reference stands behind one of them. This has to follow WriteValuesFromClip, because it
    // reads the mask handed to that call.
    if (additive || loopBlend)
    {
        deltas.Create(*context.valueConstant);
        WriteClipDeltaValues(
            *constant, *m_Memory.clipBinding, *output.valuesMask, *deltas.start, *deltas.stop, *deltas.reference);
    }

    if ((rootMotion || human) && output.motion != nullptr)
    {
        if (human && output.humanPose != nullptr)
        {
            if (additive)
                MakeHumanPoseAdditive(*constant, *output.humanPose, *output.motion);
            // Copied after the additive step, so the second pose is relative to the reference as
            // well.
            if (output.secondHumanPose != nullptr)
                HumanPoseCopy(*output.secondHumanPose, *output.humanPose, 0);
        }
        else if (context.avatarConstant != nullptr && context.avatarConstant->m_RootMotionBoneIndex != -1)
        {
            if (additive)
                RootMotionReset(*output.motion);
            else
            {
                RootMotionNodeRebase rebase(*context.avatarConstant, context.skeletonValueIndices, temporary);
                if (loopBlend)
                {
                    rebase.Apply(output.motion->m_MotionStartX, *deltas.start);
                    rebase.Apply(output.motion->m_MotionStopX, *deltas.stop);
                }
                // Comes before the corrections at the end, so the root node is rebased with its
                // values as sampled, before a reference or loop delta changes them.
                rebase.Apply(output.motion->m_MotionX, *output.values);
            }
        }
        // Read before the reference is subtracted below, so an additive clip yields the full
        // weight value and not a difference.
        output.motion->m_GravityWeight = GravityWeightOf(context, *constant, output);
        // Without linear velocity blending, velocities turn into displacements over the step: 2
        // with a step of 0.02 becomes 0.04.
        if (!input.frameInput->m_LinearVelocityBlending)
        {
            RootMotionOutput& motion = *output.motion;
            motion.m_Velocity = motion.m_DeltaTime * motion.m_Velocity;
            motion.m_AngularVelocity = motion.m_DeltaTime * motion.m_AngularVelocity;
        }
    }

    // The reference comes off first, and the loop correction then works on the difference.
    if (additive)
        ValueArraySubtractReference(*deltas.reference, *output.values, *output.valuesMask);
    if (loopBlend)
        ValueArrayApplyLoopDelta(*deltas.start, *deltas.stop, *output.values, *output.valuesMask, normalized);
}

void AnimationClipPlayable::CollectAnimationEvents(dynamic_array<AnimationClipEventRange>& events, float weight)
{
    const ClipMuscleConstant* constant = m_Clip != nullptr ? m_Clip->GetMuscleClipConstant() : nullptr;
    // A clip of weight 0 still reports its events on a flagged first frame or transition end.
    const bool wanted = weight > 0.0f || (m_EventFlags & (kEventFlagFirstFrame | kEventFlagTransitionEnd)) != 0;
    if (m_Clip != nullptr && !m_Clip->m_Events.empty() && constant != nullptr && wanted)
    {
        const float length = m_Clip->GetDuration();
        const float divisor = length != 0.0f ? length : 1.0f;
        const float n = m_Time / divisor;
        float normalized = 0.0f;
        float cycles = 0.0f;
        AnimationClipEventRange range {m_Clip, 0.0f, 0.0f, m_StateInfo, m_Clip->GetInstanceID(), weight,
            m_TimeScale * m_StateInfo.speedMultiplier};
        range.endTime = ComputeClipTime(constant->m_LoopTime, normalized, cycles, n < 0.0f, n, constant->m_StartTime,
            constant->m_StopTime, constant->m_CycleOffset, m_TimeScale);
        range.startTime = ComputeClipTime(constant->m_LoopTime, normalized, cycles, n < 0.0f, m_PreviousTime / divisor,
            constant->m_StartTime, constant->m_StopTime, constant->m_CycleOffset, m_TimeScale);
        // With both flags set only this branch runs, so the range is not cut at the transition's
        // end.
        if ((m_EventFlags & kEventFlagFirstFrame) != 0)
        {
            // So that an event at the clip's very start (or end, played backwards) fires.
            if (range.endTime == 0.0f || range.startTime == 0.0f)
                range.startTime = -1e-6f;
            else if (range.endTime == 1.0f || range.startTime == 1.0f)
                range.startTime = 1.00000095f;
        }
        else if ((m_EventFlags & kEventFlagTransitionEnd) != 0 && constant->m_LoopTime
            && m_StateMachineState != nullptr)
        {
            const StateMachineState& state = *m_StateMachineState;
            float wholeCycles = 0.0f;
            const float t = ComputeClipTime(true, normalized, wholeCycles, false, state.m_TransitionStartTime,
                constant->m_StartTime, constant->m_StopTime, constant->m_CycleOffset, m_TimeScale);
            // A time of 0 after whole cycles is the end of a cycle and not its start, so one clip
            // length is added to the limit.
            const float c = t == 0.0f && wholeCycles != 0.0f ? 1.0f : 0.0f;
            // A duration that is not fixed is a fraction of the clip's length: 0.25 with a length
            // of 2 is 0.5. With t = 0.3 and c = 0 the limit is then 0.8.
            const float duration
                = state.m_FixedTransition ? state.m_TransitionDuration : length * state.m_TransitionDuration;
            const float limit = duration + t + length * c;
            // A limit past the stop time leaves the range as it is.
            if (!(limit > constant->m_StopTime))
            {
                range.endTime = limit;
                // A start beyond the limit is pulled back to it, which leaves an empty range
                // instead of a reversed one.
                range.startTime = std::min(range.startTime, limit);
            }
        }
        events.push_back(range);
    }
    // Reached even when this clip adds no range, so the base class can still collect its part.
    AnimationPlayable::CollectAnimationEvents(events, weight);
}
