#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace managed
{
// System.Text.Encoding, for decoding bytes to text: UTF-8 of our own, any other character set
// through the C library's iconv under the name given. Bytes a set cannot decode become U+FFFD.
struct Encoding : Object
{
    String* name; // as asked for; "utf-8" for the UTF-8 encoding
    bool utf8;

    static constexpr const char* kUnsupportedNameSuffix = "' is not a supported encoding name.";

    static Encoding* get_UTF8();
    // Raises System.ArgumentNullException for null and System.ArgumentException "'<name>' is
    // not a supported encoding name." for a name iconv does not know; the name, outside input
    // often, reaches iconv only when it is a plain character-set name (letters, digits, . _ : + -,
    // at most 64).
    static Encoding* GetEncoding(String* name);

    String* get_WebName() const { return name; }
    // Raises System.ArgumentNullException for null.
    String* GetString(ArrayOf<uint8_t>* bytes) const;
};
RADIR_MANAGED_TYPE(Encoding);
} // namespace managed
