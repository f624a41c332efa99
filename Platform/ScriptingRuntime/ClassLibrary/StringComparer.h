#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace managed
{
// System.StringComparer, the two ordinal forms: units compared as they are, or after each is
// upper-cased on its own (no culture, no expansion), as the ignore-case form of the class library
// does. Dictionaries keyed by strings take one.
struct StringComparer : Object
{
    bool ignoreCase;

    static StringComparer* get_Ordinal();
    static StringComparer* get_OrdinalIgnoreCase();

    bool Equals(String* a, String* b) const;
    // Raises System.ArgumentNullException for null.
    int32_t GetHashCode(String* text) const;
};
RADIR_MANAGED_TYPE(StringComparer);
} // namespace managed
