/*
 * Keeps one copy of an earlier output and plays it back. Bind allocates the copy,
 * PrepareEvaluation fills it when a capture was requested, and Evaluate writes it out. Captures
 * can only happen while the node is bound, since the copy exists only then.
 */
#include "Runtime/Animator/Playables/AnimationPosePlayable.h"

#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"
#include "Runtime/AnimationCore/Human/HumanPoseOperations.h"
#include "Runtime/AnimationCore/Records/PlayableEvaluationOutput.h"
#include "Runtime/Animator/Playables/PlayableEvaluationContext.h"

AnimationPosePlayable* AnimationPosePlayable::Construct(animrt::memory::Allocator& allocator)
{
    return ConstructAnimationPlayable<AnimationPosePlayable>(allocator);
}

AnimationPosePlayable::~AnimationPosePlayable()
{
    FreeBoundMemory();
}

void AnimationPosePlayable::FreeBoundMemory()
{
    FreeNodeOutput(m_Snapshot, m_Allocator);
    // Evaluate and PrepareEvaluation test this pointer, not the bound flag.
    m_Snapshot = nullptr;
}

void AnimationPosePlayable::Bind(const PlayableEvaluationContext& context)
{
    if (m_Bound == 0)
    {
        m_Snapshot = CreateNodeOutput(*context.valueConstant, context.rootMotion != 0, context.humanoid != 0,
            context.noSecondHumanPose != 0, m_Allocator);
    }
    m_Bound = 1;
}

void AnimationPosePlayable::Unbind()
{
    if (m_Bound != 0)
        FreeBoundMemory();
    m_Bound = 0;
    AnimationPlayable::Unbind();
}

void AnimationPosePlayable::Evaluate(
    const PlayableEvaluationContext& context, const PlayableEvaluationInput& input, PlayableEvaluationOutput** output)
{
    if (m_Snapshot == nullptr)
    {
        // Marks all values as unwritten, leaving them to the defaults; motion and human poses are
        // not touched.
        SetValueMask(*(*output)->valuesMask, false);
        return;
    }
    CopyNodeOutput(*m_Snapshot, **output, context.rootMotion != 0, context.humanoid != 0, *input.bodyMask);
}

void AnimationPosePlayable::PrepareEvaluation(
    const PlayableEvaluationContext& context, const PlayableEvaluationOutput* previous)
{
    // A request stays pending until both a previous output and a snapshot exist.
    if (m_CaptureRequested != 0 && previous != nullptr && m_Snapshot != nullptr)
    {
        // Captured with the full mask; the body mask is applied on playback.
        CopyNodeOutput(*previous, *m_Snapshot, context.rootMotion != 0, context.humanoid != 0, FullHumanPoseMask());
        // Without this the snapshot would follow the output each frame.
        m_CaptureRequested = 0;
    }
    AnimationPlayable::PrepareEvaluation(context, previous);
}
