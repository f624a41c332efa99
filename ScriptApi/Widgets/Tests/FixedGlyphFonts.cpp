/*
 * Builds native fonts from hand-written glyph records and pairs each with a script object; New
 * links the two, and Clear unlinks and destroys them.
 */
#include "ScriptApi/Widgets/Tests/FixedGlyphFonts.h"

#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptApi/Rendering/Font.h"

namespace WidgetsTests
{
RadirEngine::Font* FixedGlyphFonts::New(int size)
{
    using TextRenderingPrivate::Font;
    auto* font = static_cast<Font*>(Object::CreateByClassID(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->m_FontSize = size;
    font->m_LineSpacing = 12.0f;
    font->m_Ascent = 8.0f;
    for (uint32_t c = 0; c < 128; ++c)
    {
        TextRenderingPrivate::CharacterInfo record;
        record.index = c;
        record.advance = 6.0f;
        // The height is negative: the box runs from 8 down to 0.
        record.vert = Rectf(0.0f, 8.0f, 6.0f, -8.0f);
        font->m_CharacterRects.push_back(record);
    }
    // Must follow the last added record, so that the tables cover all 128.
    font->RebuildLookupTables();
    auto* script = managed::New<RadirEngine::Font>();
    ScriptingObjectSetCachedPtr(script, font);
    m_Fonts.emplace_back(font, script);
    return script;
}

void FixedGlyphFonts::Clear()
{
    for (auto& [native, script] : m_Fonts)
    {
        // Unlinked first, so a script object that outlives its native font holds no dangling
        // pointer.
        ScriptingObjectSetCachedPtr(script, nullptr);
        DestroyObjectNow(native);
    }
    m_Fonts.clear();
}
} // namespace WidgetsTests
