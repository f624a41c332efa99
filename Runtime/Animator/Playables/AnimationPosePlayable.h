#pragma once

#include "Runtime/Animator/Playables/AnimationPlayable.h"

// Outputs a pose captured once: a state without motion holds what its layer output when the
// state was entered. The state machine requests the capture; the next PrepareEvaluation takes
// the previous output then.
class AnimationPosePlayable : public AnimationPlayable
{
public:
    static AnimationPosePlayable* Construct(animrt::memory::Allocator& allocator);
    ~AnimationPosePlayable() override;

    void Bind(const PlayableEvaluationContext& context) override;
    void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output) override;
    void PrepareEvaluation(const PlayableEvaluationContext& context, const PlayableEvaluationOutput* previous) override;
    // Also drops the snapshot, which is laid out for the old context.
    void Unbind() override;

    const PlayableEvaluationOutput* GetSnapshot() const { return m_Snapshot; }

protected:
    void FreeBoundMemory() override;

private:
    PlayableEvaluationOutput* m_Snapshot = nullptr;
};
