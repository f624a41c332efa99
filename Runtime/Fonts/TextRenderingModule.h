#pragma once

#include "Runtime/Fonts/ITextRendering.h"

namespace TextRendering
{
// The one implementation of ITextRendering. It holds nothing: the state lives in the fonts, the
// FreeType library and the text-mesh cache.
class TextRenderingModule : public ITextRendering
{
public:
    TextRenderingPrivate::CachedTextMesh* GetTextMesh(const UTF16String& text, TextRenderingPrivate::Font* font,
        int anchor, int alignment, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth,
        float tabSize, float lineSpacing, float pixelsPerUnit, int style) override;
    Vector2f GetCursorPosition(TextRenderingPrivate::CachedTextMesh& mesh, const Rectf& content, int index) override;
    int GetCursorIndex(TextRenderingPrivate::CachedTextMesh& mesh, const Rectf& content, Vector2f position) override;
    void FlushTextMeshCache() override;
    int GetCharacterIndexAtWidth(TextRenderingPrivate::Font& font, const uint16_t* characters, int count, int size,
        int style, float width) override;
};

// Run from the module callbacks at engine initialisation and clean-up: publish and withdraw the
// module with SetITextRendering; creation also installs the cache hooks below.
void CreateTextRenderingModule();
// Installs the player loop's text-cache ageing hook and empties the cache after each loaded scene
// is integrated; a second call adds nothing.
void RegisterTextMeshCacheHooks();
void DestroyTextRenderingModule();
} // namespace TextRendering
