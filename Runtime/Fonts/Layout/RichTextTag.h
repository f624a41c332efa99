#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"

#include <cstdint>

namespace TextRenderingPrivate
{
enum RichTextTagFlags : int32_t
{
    kTagBold = 0x1,
    kTagItalic = 0x2,
    kTagColor = 0x4,
    kTagSize = 0x8,
    kTagMaterial = 0x10,
    kTagQuad = 0x20,
    kTagClosing = 0x8000,
};

// One markup tag, from its "<" through its ">", in text order. An opening quad is followed by its
// own closing copy of length 0, so that a quad formats only itself.
struct RichTextTag
{
    int32_t start = 0;
    int32_t length = 0;
    ColorRGBA32 color {255, 255, 255, 255};
    int32_t size = 0; // the generator rewrites it to pixels before layout
    int32_t material = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    int32_t flags = 0;
};

using RichTextTags = dynamic_array<RichTextTag>;

// Scans UTF-16 text for markup. Tags that do not nest leave the array empty: the whole text,
// tag characters included, is then plain text.
void ParseRichTextTags(const uint16_t* text, int length, RichTextTags& tags);
bool ValidateTagNesting(const RichTextTags& tags);
} // namespace TextRenderingPrivate
