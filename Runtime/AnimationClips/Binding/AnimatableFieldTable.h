#pragma once

#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/IAnimationBinding.h"

#include <cstddef>
#include <cstdint>

class Object;

// One field a float curve or an object-reference curve can drive.
struct AnimatableField
{
    uint32_t attributeHash; // CRC-32 of the field path, nested names joined with "."
    int32_t offset; // from the component, or from the managed object in a script table
    int32_t bindType; // GenericBoundCurve::kFloatField, kBoolField or kObjectReferenceField
    int32_t classID; // the referenced engine class of a reference field, else -1
};

// The animatable fields of one class or one script class, sorted by attribute hash (unsigned), in
// one block with the header. Built once from a generated type tree; searched by binary search.
struct AnimatableFieldTable
{
    ScriptingClassPtr scriptClass; // null for an engine class's table
    int32_t classID;
    size_t count;
    AnimatableField* fields; // follow the header in the same block

    // The field with this hash, or null.
    const AnimatableField* Find(uint32_t attributeHash) const;
};

// The table of `object`'s fields: its native fields when `managedObject` is null, else the
// serialized fields inside the managed object (floats, bools and top-level engine references).
// Allocated with the animation label; free with DestroyAnimatableFieldTable.
AnimatableFieldTable* BuildAnimatableFieldTable(
    int32_t classID, ScriptingObjectPtr managedObject, ScriptingClassPtr scriptClass, Object& object);
void DestroyAnimatableFieldTable(AnimatableFieldTable* table);
