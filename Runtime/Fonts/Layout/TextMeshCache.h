#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"

namespace TextRenderingPrivate
{
class CachedTextMesh;
class Font;

// The text-mesh cache behind ITextRendering: one entry per distinct text and layout settings, in
// creation order, dropped after more than 5 frames without a request. Main thread.

// A null font means the built-in default font; without one there is no entry (null).
CachedTextMesh* GetCachedTextMesh(const UTF16String& text, Font* font, int anchor, int alignment, bool richText,
    bool pixelCorrect, ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize, float lineSpacing,
    float pixelsPerUnit, int style);
Vector2f GetTextMeshCursorPosition(const CachedTextMesh& entry, const Rectf& rectangle, int index);
int GetTextMeshCursorIndex(const CachedTextMesh& entry, const Rectf& rectangle, Vector2f point);
// The text's layout origin inside a GUI rectangle (y down).
Vector2f GetTextMeshAnchorPosition(const CachedTextMesh& entry, const Rectf& rectangle);
void FlushTextMeshCache();
void AgeTextMeshCache();
int GetTextMeshCacheSize();
} // namespace TextRenderingPrivate
