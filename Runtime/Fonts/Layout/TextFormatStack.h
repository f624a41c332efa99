#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/Fonts/Layout/RichTextTag.h"

#include <cstdint>

namespace TextRenderingPrivate
{
struct TextFormat
{
    int32_t style = 0; // 1 bold, 2 italic
    ColorRGBA32 color;
    int32_t size = 0; // pixels; 0 is the font's own size
    int32_t material = 0;
};

// The format of the next character is the top entry; tag records push and pop it in text order.
class TextFormatStack
{
public:
    TextFormatStack();
    // On the storage of an earlier stack (its entries dropped, its memory kept).
    explicit TextFormatStack(dynamic_array<TextFormat>&& storage);
    // The stack's storage, emptied, for a later stack.
    dynamic_array<TextFormat> TakeStorage();
    void Init(ColorRGBA32 color, int32_t size, int32_t style);
    void Apply(const RichTextTag& tag);
    const TextFormat& Top() const { return m_Formats.back(); }

private:
    dynamic_array<TextFormat> m_Formats;
};

// Applies every record from `next` on that starts at or before `position`, advancing `position`
// over its characters (never past `count`). Answers the index of the next record to apply.
size_t ApplyTagsAt(const RichTextTags& tags, size_t next, int& position, int count, TextFormatStack& formats);
} // namespace TextRenderingPrivate
