/*
 * Blends the inputs of a node by weight into one output. Evaluate first looks for a sole active
 * input of weight exactly 1 and lets it write directly into the caller's output; anything else
 * goes to BlendInputs. That clears the output, evaluates the active inputs one after another into
 * a shared scratch output, accumulates each result and completes the sums at the end. The mixer
 * keeps nothing between evaluations.
 */
#include "Runtime/Animator/Playables/AnimationMixerPlayable.h"

#include "Runtime/AnimationCore/Evaluation/RootMotionOutput.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayBlend.h"
#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseBlend.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/MuscleClip/HumanPose.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"

#include <vector>

AnimationMixerPlayable* AnimationMixerPlayable::Construct(animrt::memory::Allocator& allocator)
{
    return ConstructAnimationPlayable<AnimationMixerPlayable>(allocator);
}

// Allocates nothing for the context: the blend's buffers are temporary and made anew in each
// evaluation that needs them.
void AnimationMixerPlayable::Bind(const PlayableEvaluationContext&)
{
    m_Bound = 1;
}

namespace
{
// An input that passed the test for a child and a weight above 0, so the blend loop need not test
// again.
struct ActiveInput
{
    AnimationPlayable* playable;
    float weight;
};

// Every input of weight above 0 blended by its weight. Kept out of Evaluate, whose pass-through
// would otherwise pay this body's register saves and stack frame.
[[gnu::noinline]] void BlendInputs(const AnimationMixerPlayable& mixer, int portCount, const PlayableEvaluationContext& context,
    const PlayableEvaluationInput& input, PlayableEvaluationOutput** output)
{
    PlayableEvaluationOutput& out = **output;
    ActiveInput activeInputs[8];
    std::vector<ActiveInput> manyInputs;
    ActiveInput* active = activeInputs;
    uint32_t activeCount = 0;
    // Sized by ports rather than by active inputs, so the list below cannot overrun: 8 ports still
    // fit the stack array, 9 take the vector. The vector lives at function scope because active
    // points into it.
    if (portCount > 8)
    {
        manyInputs.resize(size_t(portCount));
        active = manyInputs.data();
    }
    for (int port = 0; port < portCount; ++port)
    {
        AnimationPlayable* playable = mixer.GetAnimationInput(port);
        const float weight = mixer.GetInputPort(port).weight;
        if (playable != nullptr && weight > 0.0f)
            active[activeCount++] = ActiveInput {playable, weight};
    }

    // Nothing to blend: no value is marked as written and the motion is reset, before any
    // temporary is allocated.
    if (activeCount == 0)
    {
        SetValueMask(*out.valuesMask, false);
        ResetEvaluationMotion(context, out);
        return;
    }

    // Humanoid evaluation needs the motion record even when root motion is off.
    const bool motion = (context.rootMotion != 0 || context.humanoid != 0) && out.motion != nullptr;
    const bool human = context.humanoid != 0;
    // The output may hold an earlier result, and what follows adds to it, so mask, motion and
    // poses are cleared first.
    SetValueMask(*out.valuesMask, false);
    if (motion)
        RootMotionZero(*out.motion);
    if (human)
    {
        for (HumanPose* pose : {out.humanPose, out.secondHumanPose})
        {
            if (pose != nullptr)
                HumanPoseZero(*pose);
        }
    }

    animrt::memory::AnimRuntimeAllocator temporary(kMemTempAlloc);
    ValueArrayWeight* weights = CreateValueArrayWeight(*context.valueConstant, temporary);
    // One scratch output is enough, since each input's result is accumulated before the next input
    // overwrites it.
    PlayableEvaluationOutput* scratch = CreateNodeOutput(
        *context.valueConstant, context.rootMotion != 0, human, context.noSecondHumanPose != 0, temporary);
    // Reads the body mask for non-humanoid contexts too, so the input has to carry one here.
    const RootMotionFlags flags {context.rootMotion != 0, human, *input.bodyMask};
    float total = 0.0f;
    for (uint32_t i = 0; i < activeCount; ++i)
    {
        const float w = active[i].weight;
        // The weights need not add up to 1: 0.25 and 0.5 give a total of 0.75, which the
        // completing steps below receive.
        total += w;
        PlayableEvaluationOutput* target = scratch;
        active[i].playable->Evaluate(context, input, &target);
        ValueArrayBlendAccumulate(*out.values, *weights, *out.valuesMask, *target->values, *target->valuesMask, w);
        if (motion && target->motion != nullptr)
            RootMotionAddWeighted(*out.motion, *target->motion, flags, w);
        if (!human)
            continue;
        if (out.humanPose != nullptr && target->humanPose != nullptr)
            HumanPoseAccumulate(*out.humanPose, *target->humanPose, w);
        if (out.secondHumanPose != nullptr && target->secondHumanPose != nullptr)
            HumanPoseAccumulate(*out.secondHumanPose, *target->secondHumanPose, w);
    }

    // Values are completed with weights of their own, because an input may leave some of them
    // unwritten; motion and poses share the single total.
    ValueArrayBlendComplete(*out.values, *out.valuesMask, *weights, context.defaultValues);
    if (motion)
        RootMotionComplete(*out.motion, flags, total);
    if (human)
    {
        for (HumanPose* pose : {out.humanPose, out.secondHumanPose})
        {
            if (pose != nullptr)
                HumanPoseCompleteRotations(*pose, total);
        }
    }
    DestroyValueArrayWeight(weights, temporary);
    FreeNodeOutput(scratch, temporary);
}
} // namespace

void AnimationMixerPlayable::Evaluate(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput** output)
{
    const int portCount = GetInputCount();
    // A state's mixer mostly passes one input of full weight on: found before a list is made.
    AnimationPlayable* only = nullptr;
    float onlyWeight = 0.0f;
    int activeCount = 0;
    // Stops at the second active input, since two already rule out the pass-through.
    for (int port = 0; port < portCount && activeCount < 2; ++port)
    {
        AnimationPlayable* playable = GetAnimationInput(port);
        const float weight = GetInputPort(port).weight;
        if (playable != nullptr && weight > 0.0f)
        {
            only = playable;
            onlyWeight = weight;
            ++activeCount;
        }
    }
    // Weights of 0, 1 and 0 pass the middle input on with no scratch output or accumulation. A
    // sole input of weight 0.5 is still blended, as are two inputs of weight 1.
    if (activeCount == 1 && onlyWeight == 1.0f)
        only->Evaluate(context, input, output);
    else
        BlendInputs(*this, portCount, context, input, output);
}
