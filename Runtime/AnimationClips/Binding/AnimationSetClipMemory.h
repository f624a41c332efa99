#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <cstdint>

struct AnimationSet;
struct ClipMemory;
struct ClipOutput;

// An Animator's sampling memory for every clip of its animation set, sharing one output buffer
// sized for the largest clip.
struct AnimationSetClipMemory
{
    uint32_t clipCount;
    ClipMemory** clipMemories; // null for records without clip or muscle clip
    ClipOutput* clipOutput;
};

// With `useStoredCounts` each clip samples only its set's used curve count.
AnimationSetClipMemory* CreateAnimationSetClipMemory(
    const AnimationSet& set, bool useStoredCounts, animrt::memory::Allocator& allocator);
void DestroyAnimationSetClipMemory(AnimationSetClipMemory* memory, animrt::memory::Allocator& allocator);
