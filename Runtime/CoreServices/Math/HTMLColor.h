#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"

// Reads "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (alpha 255 when not given) or one of the named
// colours, case-insensitively. out is opaque white whenever the text is not a colour.
bool ParseHTMLColor(const char* text, ColorRGBA32& out);
