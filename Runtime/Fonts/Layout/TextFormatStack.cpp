/*
 * Tracks the format in force while a layout walks through its text. Opening tags push a changed
 * copy of the top entry and closing tags pop it, with the bottom entry holding the base format.
 */
#include "Runtime/Fonts/Layout/TextFormatStack.h"

#include <utility>

namespace TextRenderingPrivate
{
TextFormatStack::TextFormatStack()
    : m_Formats(kMemFont)
{
    m_Formats.push_back(TextFormat());
}

TextFormatStack::TextFormatStack(dynamic_array<TextFormat>&& storage)
    : m_Formats(std::move(storage))
{
    m_Formats.clear();
    m_Formats.push_back(TextFormat());
}

// Leaves no entry behind, so Top must not be called until Init has run again.
dynamic_array<TextFormat> TextFormatStack::TakeStorage()
{
    m_Formats.clear();
    return std::move(m_Formats);
}

void TextFormatStack::Init(ColorRGBA32 color, int32_t size, int32_t style)
{
    m_Formats.clear();
    m_Formats.push_back(TextFormat {style, color, size, 0});
}

void TextFormatStack::Apply(const RichTextTag& tag)
{
    if ((tag.flags & kTagClosing) != 0)
    {
        // Nesting was checked; the first entry stays whatever a caller hands in.
        if (m_Formats.size() > 1)
            m_Formats.pop_back();
        return;
    }
    // Starting from the top entry makes nested tags add up: bold then italic gives style 1, then
    // 3, and closing the italic returns to 1.
    TextFormat format = m_Formats.back();
    if ((tag.flags & kTagBold) != 0)
        format.style |= 1;
    if ((tag.flags & kTagItalic) != 0)
        format.style |= 2;
    if ((tag.flags & kTagColor) != 0)
        format.color = tag.color;
    if ((tag.flags & kTagSize) != 0)
        format.size = tag.size;
    if ((tag.flags & kTagMaterial) != 0)
        format.material = tag.material;
    m_Formats.push_back(format);
}

size_t ApplyTagsAt(const RichTextTags& tags, size_t next, int& position, int count, TextFormatStack& formats)
{
    // Adjacent tags go in one call: for "<b><i>x" the position moves from 0 to 3 to 6.
    while (next < tags.size() && tags[next].start <= position && position < count)
    {
        formats.Apply(tags[next]);
        position += tags[next].length;
        ++next;
    }
    return next;
}
} // namespace TextRenderingPrivate
