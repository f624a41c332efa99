#pragma once

// One input of the font-face fuzzer, shared with the tests that run its seeds: the bytes become a
// dynamic font's file, which opens its face and draws a few glyphs. Whatever the bytes, nothing
// may crash, read outside them or hang; a refused file is reported and draws nothing.
#include "Runtime/Fonts/Font.h"
#include "Runtime/ObjectModel/ClassRegistry.h"

#include <cstddef>
#include <cstdint>

inline void RunFontFaceInput(const uint8_t* data, size_t size)
{
    using TextRenderingPrivate::Font;
    auto* font = static_cast<Font*>(Object::CreateByClassID(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    if (font == nullptr)
        return;
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 16;
    font->m_FontData.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    font->m_FontNames.emplace_back("Fuzzed");
    font->LoadMemoryFace();
    // The first bytes pick the characters too, so glyph indices past the common ones are reached.
    uint32_t characters[] = {'A', 'g', ' ', 0x4E2D, size > 1 ? uint32_t(data[0] | (data[1] << 8)) : 'x'};
    for (int mode : {0, 2})
    {
        font->m_FontRenderingMode = mode;
        for (uint32_t character : characters)
            for (uint32_t style : {0u, 3u})
            {
                TextRenderingPrivate::GlyphBitmap glyph;
                if (const uint8_t* pixels = font->RenderGlyph(character, 0, 1.5f, style, glyph))
                {
                    volatile uint32_t sum = 0;
                    for (int32_t i = 0; i < glyph.height * glyph.pitch; ++i)
                        sum = sum + pixels[i];
                }
            }
    }
    DestroyObjectNow(font);
}
