#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"

#include <cstdint>

namespace TextRenderingPrivate
{
class Font;
class CachedTextMesh;
} // namespace TextRenderingPrivate

namespace TextRendering
{
// The text module as the core and the immediate-mode GUI reach it (published with
// SetITextRendering). Each operation forwards to the text code. Main thread.
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
    // A null font means the built-in default font.
    virtual TextRenderingPrivate::CachedTextMesh* GetTextMesh(const UTF16String& text, TextRenderingPrivate::Font* font,
        int anchor, int alignment, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth,
        float tabSize, float lineSpacing, float pixelsPerUnit, int style)
        = 0;
    virtual Vector2f GetCursorPosition(TextRenderingPrivate::CachedTextMesh& mesh, const Rectf& content, int index) = 0;
    virtual int GetCursorIndex(TextRenderingPrivate::CachedTextMesh& mesh, const Rectf& content, Vector2f position) = 0;
    virtual void FlushTextMeshCache() = 0;
    virtual int GetCharacterIndexAtWidth(
        TextRenderingPrivate::Font& font, const uint16_t* characters, int count, int size, int style, float width)
        = 0;
};
} // namespace TextRendering
