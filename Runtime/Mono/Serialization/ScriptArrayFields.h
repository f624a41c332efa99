#pragma once

#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"

#include <array>

// Array and List<T> fields of script instances, and the fields whose managed class wraps a native
// value (curves, gradients, rectangle offsets, GUI styles).
//
// An array or list field gets one wrapper command that finds the field's array (for a list its
// item array and size) and hands it, as a ScriptArrayView, to the element command of the element
// kind. Every element kind travels through a vector of its native element:
//
//   stream:    int32 count, the elements, alignment after 1- and 2-byte elements
//   type tree: <field> "vector" > "Array" (size "int", data <element type>)
//
// An array of a serializable class or struct has its element class's commands inline after the
// wrapper and runs them once per element.

// The command set of a transfer kind (the key's low byte).
struct ScriptArrayCommandSet
{
    // Indexed by ScriptValueKind; null where the kind has no array form.
    SerializationCommandFunction elements[kScriptValueKindCount];
    SerializationCommandFunction wrapper;
    SerializationCommandFunction nestedElements;
    // Single fields of the wrapped native values, indexed by ScriptValueKind.
    std::array<SerializationCommandFunction, kScriptValueKindCount> wrappedValues;
};
const ScriptArrayCommandSet& ScriptArrayCommandSetForKey(uint16_t key);

// The element class of an array type or of a List<T> class; null for anything else.
ScriptingClassPtr ScriptArrayElementClass(ScriptingTypePtr type, int32_t kind, ScriptingClassPtr typeClass);

// The array an array or list field of the instance holds, and storing one back (for a list: its
// item array and size, and a new list into a null field).
ScriptArrayView GetScriptArrayView(const SerializationCommand& command, const ScriptSerializationContext& context);
void SetScriptArrayView(
    const SerializationCommand& command, const ScriptSerializationContext& context, const ScriptArrayView& view);
