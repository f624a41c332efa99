/*
 * Creates and destroys the animation set, a record whose arrays are separate allocations. Creation
 * sizes the arrays from the three counts and leaves curve arrays, masks and the value constant
 * null for later code to fill in. Destruction frees those too, so they must come from the same
 * allocator as the set.
 */
#include "Runtime/AnimationCore/Records/AnimationSet.h"

#include "Runtime/AnimationCore/Evaluation/ValueArrayOperations.h"

#include <cstring>

namespace
{
// Raises the alignment to at least 8, so an int32_t array gets 8 rather than 4. The zero fill
// gives clip records null curve pointers, which DestroyAnimationSet reads later.
template<class T> T* AllocateArray(uint32_t count, animrt::memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    T* array = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T) < 8 ? 8 : alignof(T)));
    std::memset(static_cast<void*>(array), 0, sizeof(T) * count);
    return array;
}
} // namespace

AnimationSet* CreateAnimationSet(
    uint32_t clipCount, uint32_t layerCount, uint32_t parameterCount, animrt::memory::Allocator& allocator)
{
    AnimationSet* set = static_cast<AnimationSet*>(allocator.Allocate(sizeof(AnimationSet), 8));
    std::memset(static_cast<void*>(set), 0, sizeof(AnimationSet));
    set->layerCount = layerCount;
    set->clipCount = clipCount;
    set->clips = AllocateArray<AnimationSetClip>(clipCount, allocator);
    set->parameterCount = parameterCount;
    set->parameterCurveIndex = AllocateArray<int32_t>(parameterCount, allocator);
    // Zero would name the first float value as the driver of every parameter.
    for (uint32_t i = 0; i < parameterCount; ++i)
        set->parameterCurveIndex[i] = -1;
    set->layerMasks = AllocateArray<ValueArrayMask*>(layerCount, allocator);
    set->gravityWeightIndex = -1;
    set->clipValueParameter = -1;
    return set;
}

void DestroyAnimationSet(AnimationSet* set, animrt::memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (uint32_t i = 0; i < set->layerCount && set->layerMasks != nullptr; ++i)
        DestroyValueArrayMask(set->layerMasks[i], allocator);
    // The curve pointers live inside the clips array, so they have to be released before it. The
    // clip and its pptrCurveMapping are borrowed and left alone.
    for (uint32_t i = 0; i < set->clipCount; ++i)
    {
        AnimationSetClip& clip = set->clips[i];
        for (int16_t* curves : {clip.positionCurves, clip.rotationCurves, clip.eulerCurves, clip.eulerOrders,
                 clip.scaleCurves, clip.floatCurves, clip.pptrCurves})
            allocator.Deallocate(curves);
    }
    allocator.Deallocate(set->clips);
    allocator.Deallocate(set->parameterCurveIndex);
    allocator.Deallocate(set->layerMasks);
    DestroyValueArrayConstant(set->valueConstant, allocator);
    allocator.Deallocate(set);
}
