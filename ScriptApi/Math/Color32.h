#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Color.h"

#include <cstdint>

namespace RadirEngine
{
// Four bytes r, g, b, a; as one little-endian word r is the low byte.
struct Color32
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    void Construct(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    managed::String* ToString();

    // Clamped to [0, 1], times 255, truncated toward zero: 0.5 gives 127.
    static Color32 FromColor(Color c);
    static Color ToColor(Color32 c);
};
static_assert(sizeof(Color32) == 4);
RADIR_MANAGED_TYPE(Color32);

// A colour as text, its red, green and blue bytes only.
struct ColorText : managed::Object
{
    static managed::String* FormatRgb(Color c);
};
RADIR_MANAGED_TYPE(ColorText);
} // namespace RadirEngine
