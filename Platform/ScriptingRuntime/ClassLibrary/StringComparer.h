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
    // The hash the runtime's dictionaries chain by (non-negative): keyed by a secret drawn once per
    // process, so that keys from a file or a server cannot be chosen to share one chain, as they can
    // for GetHashCode's published form. Not stable between runs; never stored.
    int32_t TableHash(String* text) const;
    static int32_t OrdinalTableHash(String* text);
};
RADIR_MANAGED_TYPE(StringComparer);
} // namespace managed
