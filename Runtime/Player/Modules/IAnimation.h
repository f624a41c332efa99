#pragma once

#include <cstdint>

class Animator;
class IAnimationBinding;
struct JobWaitHandle;

// What the core asks of the animation module once it has published itself (GetIAnimation).
class IAnimation
{
public:
    virtual ~IAnimation() = default;

    // The per-frame step after the scripts' updates.
    virtual void Update() = 0;
    // Maps bone path hashes onto the Animator's avatar skeleton nodes (0xFFFF for the first
    // missing one, where the mapping stops); false when the skeleton cannot serve them.
    virtual bool MapSkinnedBones(
        Animator& /*animator*/, const uint32_t* /*boneHashes*/, int /*count*/, uint16_t* /*skeletonIndices*/)
    {
        return false;
    }
    // Takes a custom binding for a class id and custom binding type; the caller keeps it alive
    // while the module runs.
    virtual void RegisterBinding(int /*classID*/, int /*bindingType*/, IAnimationBinding* /*binding*/) { }
    // The fence a reader of the Animator's pose chains after and then replaces with its own.
    virtual JobWaitHandle* GetAnimatedPoseFence(Animator& /*animator*/) { return nullptr; }
};
