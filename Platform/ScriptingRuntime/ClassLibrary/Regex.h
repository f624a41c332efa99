#pragma once

#include "Platform/ScriptingRuntime/String.h"

namespace managed
{
// System.Text.RegularExpressions.Regex, as far as scripts need it: replacing every match of a
// pattern (ECMAScript syntax, matched by code point) in a text.
struct Regex
{
    // Null input raises ArgumentNullException; a pattern that does not compile raises
    // ArgumentException.
    static String* Replace(String* input, const char* pattern, String* replacement);
};
} // namespace managed
