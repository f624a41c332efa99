#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

class AnimationClip;
struct ValueArrayConstant;
struct ValueArrayMask;

// One clip of an animation set: per value of the set, the clip's curve that drives it (-1 none).
// The curve arrays exist only for clips with a muscle clip.
struct AnimationSetClip
{
    AnimationClip* clip;
    // The leading curves sampling must cover when every constant transform curve is trimmed.
    int32_t usedCurveCount;
    int16_t* positionCurves; // per position value
    int16_t* rotationCurves; // per quaternion value, rotation bindings
    int16_t* eulerCurves; // per quaternion value, Euler bindings
    int16_t* eulerOrders; // per quaternion value: the Euler binding's rotation order
    int16_t* scaleCurves;
    int16_t* floatCurves;
    int16_t* pptrCurves;
    const PPtr<Object>* pptrCurveMapping; // the clip's, not owned
    uint32_t pptrCurveMappingCount;
    // The kinds (kAnimated* bits) of which the clip animates every value, a rotation by a
    // rotation curve; 0 (also a record made without the set builder) has the writer ask per value.
    uint8_t animatedKinds;
};

constexpr uint8_t kAnimatedPositions = 1;
constexpr uint8_t kAnimatedRotations = 2;
constexpr uint8_t kAnimatedScales = 4;

// Every clip a controller (or an animator without one) plays, evaluated into one value layout.
struct AnimationSet
{
    uint32_t layerCount;
    uint32_t clipCount;
    AnimationSetClip* clips;
    uint32_t parameterCount;
    int32_t* parameterCurveIndex; // per controller parameter, the float value driving it or -1
    ValueArrayConstant* valueConstant;
    ValueArrayMask** layerMasks; // per layer, null until masks are built
    int32_t gravityWeightIndex;
    // Byte stride of the object lists that object-reference curves index; -1 until built.
    int32_t clipValueParameter;
    bool hasRootMotionCurves;
};

// An empty set: clip records zero, parameter indices -1, masks null; a count of 0 leaves its
// array null.
AnimationSet* CreateAnimationSet(
    uint32_t clipCount, uint32_t layerCount, uint32_t parameterCount, animrt::memory::Allocator& allocator);
// Frees the masks, the clips' curve arrays, the arrays, the value constant and the record.
void DestroyAnimationSet(AnimationSet* set, animrt::memory::Allocator& allocator);
