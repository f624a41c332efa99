#pragma once

#include "Runtime/AnimationCore/Constants/HumanPoseMask.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <cstdint>

struct HumanPose;
struct RootMotionOutput;
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;

// What an animation playable (or the Animator) evaluates into: values with their mask, and the
// root motion and human poses when the evaluation has them.
struct PlayableEvaluationOutput
{
    ValueArray* values;
    ValueArrayMask* valuesMask;
    RootMotionOutput* motion; // null without root motion or humanoid
    HumanPose* humanPose; // null unless humanoid
    HumanPose* secondHumanPose; // null unless humanoid with two poses
};

PlayableEvaluationOutput* CreateNodeOutput(const ValueArrayConstant& valueTable, bool motion, bool human,
    bool singlePose, animrt::memory::Allocator& allocator);
void FreeNodeOutput(PlayableEvaluationOutput* output, animrt::memory::Allocator& allocator);
// Values (the common part of each kind), mask and root motion; the human poses only with `human`.
void CopyNodeOutput(const PlayableEvaluationOutput& source, PlayableEvaluationOutput& destination, bool motion,
    bool human, const HumanPoseMask& bodyMask);
