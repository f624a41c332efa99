#pragma once

#include "Runtime/AnimationCore/Constants/HumanPoseMask.h"
#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <cstdint>

struct AnimationSet;
struct ClipMemory;
struct ClipOutput;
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

// An Animator's sampling memory for every clip of its animation set, sharing one output buffer
// sized for the largest clip.
struct AnimationSetClipMemory
{
    uint32_t clipCount;
    ClipMemory** clipMemories; // null for records without clip or muscle clip
    ClipOutput* clipOutput;
};

PlayableEvaluationOutput* CreateNodeOutput(const ValueArrayConstant& valueTable, bool motion, bool human,
    bool singlePose, animrt::memory::Allocator& allocator);
void FreeNodeOutput(PlayableEvaluationOutput* output, animrt::memory::Allocator& allocator);
// Values (the common part of each kind), mask and root motion; the human poses only with `human`.
void CopyNodeOutput(const PlayableEvaluationOutput& source, PlayableEvaluationOutput& destination, bool motion,
    bool human, const HumanPoseMask& bodyMask);

// With `useStoredCounts` each clip samples only its set's used curve count.
AnimationSetClipMemory* CreateAnimationSetClipMemory(
    const AnimationSet& set, bool useStoredCounts, animrt::memory::Allocator& allocator);
void DestroyAnimationSetClipMemory(AnimationSetClipMemory* memory, animrt::memory::Allocator& allocator);
