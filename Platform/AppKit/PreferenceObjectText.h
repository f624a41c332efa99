#pragma once

#include "Platform/AppKit/PlatformValue.h"

#include <string>

// The one-line text form of the preference store's data, array and dictionary values: strings
// "..." (backslash escapes \\ and \"), data <hex>, numbers #<encoding>:<decimal>, arrays [a,b]
// and dictionaries {"key":value,...}. Dictionary keys are strings; dates and other classes are no
// property-list values and have no form.

// False, with `out` unchanged, for a value that has no form or nests deeper than 64 levels.
bool FormatPreferenceObject(const PlatformValue& value, std::string& out);
// Null for text that is not exactly one value.
PlatformValue::Ref ParsePreferenceObject(const std::string& text);
