#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

// A managed string argument of an internal call, received as the address of its argument slot.
struct ManagedStringArg
{
    static bool IsNull(ScriptingStringPtr* slot) { return *slot == nullptr; }
    static CoreString ToUTF8(ScriptingStringPtr* slot);
    static CoreString ToString(ScriptingStringPtr* slot) { return ToUTF8(slot); }
    // Stores a new string into a by-reference string argument.
    static void Assign(ScriptingStringPtr* slot, const char* text);
    // The shader property id of the text, interned on first use; -1 for null.
    static int32_t ToPropertyID(ScriptingStringPtr* slot);
};
