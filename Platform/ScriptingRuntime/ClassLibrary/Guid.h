#pragma once

#include "Platform/ScriptingRuntime/String.h"

namespace managed
{
// System.Guid, as far as scripts need it: a new random identifier in its standard text.
struct Guid
{
    // 36 characters, lower-case hexadecimal in groups of 8-4-4-4-12, version 4 and the
    // standard variant bits set.
    static String* NewGuidText();
};
} // namespace managed
