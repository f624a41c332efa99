#pragma once

// One input of the text-layout fuzzer, shared with the tests that run its seeds: the first byte
// picks the wrap width, the second the height, the rest are UTF-16 code units of marked-up text
// laid out with a font of stored glyphs. Whatever the markup (unclosed, deeply nested, cut off,
// lone surrogates), nothing may crash, write outside the layout's arrays or hang.
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/Layout/TextMeshGenerator.h"
#include "Runtime/ObjectModel/ClassRegistry.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

inline void RunTextLayoutInput(const uint8_t* data, size_t size)
{
    using namespace TextRenderingPrivate;
    if (size < 2)
        return;
    auto* font = static_cast<Font*>(Object::CreateByClassID(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    if (font == nullptr)
        return;
    font->m_FontSize = 10;
    font->m_LineSpacing = 12.0f;
    font->m_Ascent = 8.0f;
    for (uint32_t c = 0; c < 256; ++c)
    {
        CharacterInfo record;
        record.index = c;
        record.advance = float(c % 7 + 1);
        record.vert = Rectf(0.0f, 8.0f, float(c % 7 + 1), -8.0f);
        font->m_CharacterRects.push_back(record);
    }
    font->m_KerningValues.push_back(KerningEntry {KerningKey {'A', 'V'}, -1.0f});
    font->RebuildLookupTables();

    const size_t units = (size - 2) / 2;
    dynamic_array<uint16_t> characters(units, kMemTempAlloc);
    if (units > 0)
        std::memcpy(characters.data(), data + 2, units * 2);
    UTF16String text;
    text.Borrow(characters.data(), int(units));
    TextMeshSettings settings;
    settings.font = font;
    settings.extents = Vector2f(float(data[0]), data[1] == 0 ? 1e9f : float(data[1]));
    settings.alignment = data[0] % 4;
    settings.tabSize = data[1] % 5;
    settings.generateOutOfBounds = (data[1] & 1) != 0;
    settings.alignByGeometry = (data[0] & 1) != 0;
    // An output sized for fewer characters than the text cuts tags too.
    dynamic_array<UI::UIVertex> vertices(4 * (units - units / 8) + 4, UI::UIVertex(), kMemTempAlloc);
    TextMeshGenerator generator(text, settings, vertices);
    // The cache's order: the layout runs whatever the first line's fit.
    generator.Prepare();
    generator.Generate();
    volatile float sink = generator.GetTextRect().width;
    (void)sink;
    DestroyObjectNow(font);
}
