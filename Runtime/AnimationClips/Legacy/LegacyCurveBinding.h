#pragma once

#include "Runtime/ObjectModel/IAnimationBinding.h"

#include <cstdint>

class Object;

// What one bound curve drives (bits 0-3 of BoundCurve::kind).
enum BoundCurveKind : uint32_t
{
    kBoundUnbound = 0,
    kBoundLocalPosition = 1,
    kBoundLocalRotation = 2,
    kBoundLocalScale = 3,
    kBoundLocalEuler = 4,
    kBoundFloatField = 5,
    kBoundBoolField = 6,
    kBoundBlendShapeWeight = 7,
    kBoundGameObjectActive = 8,
    kBoundCustomBinding = 9,
    kBoundMaterialReference = 10,
    kBoundSpriteReference = 11,
    kBoundMaterialFloat = 12,
    kBoundMaterialVectorComponent = 13,
    kBoundMaterialScaleOffsetComponent = 14,
};

// One distinct animated property of a legacy Animation's clips, resolved to what it drives. The
// kind word packs the kind (bits 0-3) with, for material kinds, the shader property id (4-27) and
// the component (28-29), and for blend shapes the channel index (4-31).
struct BoundCurve
{
    int32_t targetInstanceID = 0;
    void* targetField = nullptr; // the value; the object (7, 8); the material index (12-14)
    uint32_t kind = kBoundUnbound;
    uint32_t activeStateMask = 0;
    Object* target = nullptr;
    GenericBoundCurve customBinding;

    uint32_t GetKind() const { return kind & 0xFu; }
};

// The string hash of the legacy key map: bytes taken as signed chars, 0 for the empty string.
uint32_t ElfStringHash(const char* text);
// h(path) ^ h(attribute) ^ 4, moved to 2 when below 2 (0 and 1 mark free and deleted buckets).
uint32_t ComputeCurveKeyHash(const char* path, const char* attribute);

// A material curve's attribute: "[n]." picks material n, then "name", "name.r|g|b|a|x|y|z|w",
// "name.s…x|y" or "name.o…x|y". False for a malformed attribute or a property id that does not fit
// the 24 bits of the packed kind word.
struct MaterialCurveTarget
{
    int32_t materialIndex = 0;
    int32_t propertyID = -1;
    uint32_t kind = kBoundUnbound;
    int32_t component = 0;
};
bool ParseMaterialCurveAttribute(const char* attribute, MaterialCurveTarget& out);

// Writes a blended float through a bound curve of kind 5 or above; false when nothing was written.
bool ApplyBoundFloat(const BoundCurve& bound, float value);
