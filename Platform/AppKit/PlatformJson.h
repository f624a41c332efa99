#pragma once

#include "Platform/AppKit/PlatformValue.h"

#include <string>

// The platform's JSON writer, compact (no white space between tokens): the top level is a
// dictionary or an array; dictionaries have string keys; values are strings, numbers,
// dictionaries and arrays. Integer and bool encodings write as integers (a flag is 0 or 1),
// "f" and "d" as the shortest text that reads back as the same value. False, with `text` left
// empty, for anything else: another kind of value, a number that is not finite, a string that is
// not UTF-8.
bool WritePlatformJson(const PlatformValue& value, std::string& text);
