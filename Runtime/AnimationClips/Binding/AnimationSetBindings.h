#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/IAnimationBinding.h"

#include <cstddef>
#include <cstdint>

class AnimationClip;
struct AnimationSet;
struct ControllerConstant;
struct ValueArrayConstant;

struct TransformBinding
{
    uint32_t path;
    int32_t attribute; // GenericBinding::kBindTransformPosition ...
};

// The union of every binding of a set of clips in one fixed order, the set's value layout and
// per-clip curve maps, and the transform bindings that are the same constant in every clip (so an
// Animator may leave them out of sampling). Built once; nothing changes it afterwards.
struct AnimationSetBindings
{
    size_t floatCount;
    GenericBinding* floatBindings;
    size_t pptrCount;
    GenericBinding* pptrBindings;
    // Transform bindings from here on are constant.
    size_t firstConstantTransform;
    size_t transformCount;
    TransformBinding* transformBindings;
    // For each constant transform binding in order, its curve count of values.
    size_t constantValueCount;
    float* constantValues;
    AnimationSet* animationSet;
};

// How many curves a binding takes: 3 for a transform position, scale or Euler rotation, 4 for a
// rotation, 1 otherwise.
inline uint32_t CurveCountOfBinding(const GenericBinding& binding)
{
    return binding.GetCurveCount();
}

// The controller's set: its clip references resolved (null where missing); null without constant.
AnimationSetBindings* CreateAnimationSetBindings(const ControllerConstant* controller,
    const dynamic_array<PPtr<AnimationClip>>& clipReferences, animrt::memory::Allocator& allocator);
// The set for the controller's layers and parameters, with one value mask per layer.
AnimationSetBindings* CreateAnimationSetBindingsFromClips(const ControllerConstant* controller,
    AnimationClip* const* clips, uint32_t clipCount, animrt::memory::Allocator& allocator);
// One layer, no parameters, no masks: an Animator playing clips without a controller.
AnimationSetBindings* CreateClipOnlyAnimationSetBindings(
    AnimationClip* const* clips, uint32_t clipCount, animrt::memory::Allocator& allocator);
AnimationSetBindings* BuildAnimationSetBindings(AnimationClip* const* clips, uint32_t clipCount, uint32_t layerCount,
    const ValueArrayConstant* parameters, animrt::memory::Allocator& allocator);
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, animrt::memory::Allocator& allocator);
