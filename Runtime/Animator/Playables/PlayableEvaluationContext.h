#pragma once

#include <cstdint>

struct AnimationSetClip;
struct AvatarConstant;
struct AvatarFrameInput;
struct HumanPoseMask;
struct SkeletonNodeValueIndices;
struct ValueArray;
struct ValueArrayConstant;

// What an Animator hands every node of its graph for one binding: the value layout and its
// defaults, the avatar, the clips' curve maps and what the evaluation produces besides values.
// Filled after every binding change; read-only during evaluation.
struct PlayableEvaluationContext
{
    const ValueArrayConstant* valueConstant;
    const ValueArray* defaultValues;
    const AvatarConstant* avatarConstant;
    const SkeletonNodeValueIndices* skeletonValueIndices;
    const AnimationSetClip* clipBindings;
    uint32_t clipBindingCount;
    int32_t gravityWeightIndex; // the float value "GravityWeight", -1 when absent
    int32_t clipValueParameter; // byte stride of the clips' object lists
    // Take a clip's curve count from its set record (constant curves trimmed) instead of the clip.
    uint8_t useBindingCurveCount;
    uint8_t rootMotion;
    uint8_t humanoid;
    uint8_t noSecondHumanPose;
};

// What a node is asked to evaluate; the Animator builds it for the root, mixing nodes rebuild it
// for their inputs.
struct PlayableEvaluationInput
{
    const AvatarFrameInput* frameInput;
    // The subtree feeds an additive layer: values relative to the reference pose, no root motion.
    uint8_t additive;
    const HumanPoseMask* bodyMask;
    // Where a state that does not write defaults takes unanimated values from; null for none.
    const ValueArray* previousValues;
};
