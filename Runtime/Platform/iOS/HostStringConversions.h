#pragma once

#include "Platform/AppKit/PlatformString.h"
#include "Runtime/CoreServices/Containers/CoreString.h"

// Conversions between the engine's UTF-8 strings and the platform's strings.

// UTF-8 copy; null, or a string with no UTF-8 form (an unpaired surrogate), gives "".
CoreString NSStringToEngineString(const PlatformString* text);
// UTF-8 copy of a string the caller knows to be valid.
CoreString StringFromNSString(const PlatformString& text);
PlatformString EngineStringToNSString(const CoreString& text);
// Null text, or text that is not valid UTF-8, gives the empty string, never a failure.
PlatformString CStringToNSString(const char* text);

// Whether any composed character sequence of the text is counted as an emoji: a character in
// U+1D000-U+1F9FF, a keycap sequence, U+270A-U+270D with a modifier, or a lone unit in the
// symbol blocks U+2100-U+27FF, U+2900-U+297F, U+2B05-U+2BFF.
bool StringContainsEmoji(const PlatformString& text);
