#pragma once

#include "Runtime/Animator/Playables/AnimationPlayable.h"

// Blends its inputs by their port weights: a state's blend-tree leaves, or a layer's current and
// next state during a transition. Values are summed by weight and completed with the defaults up
// to weight 1 (a sum above 1 is kept; rotations are renormalised); motion and human poses alike.
// The node starts a line, so that its ports, which every walk of the graph reads, share one.
class alignas(64) AnimationMixerPlayable : public AnimationPlayable
{
public:
    static AnimationMixerPlayable* Construct(animrt::memory::Allocator& allocator);

    void Bind(const PlayableEvaluationContext& context) override;
    void Evaluate(const PlayableEvaluationContext& context, const PlayableEvaluationInput& input,
        PlayableEvaluationOutput** output) override;
};
