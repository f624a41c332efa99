#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

namespace TextRenderingPrivate
{
class Font;

// The process-wide list of family names searched when a font's own faces lack a character: the
// engine's defaults, the host's fallback names, then "LastResort". Built on the first call and
// kept until the Font class cleans up; the host list is read once.
const dynamic_array<CoreString>& GetFallbackFontNames();
void CreateFallbackFontLists();
void DestroyFallbackFontLists();

// The built-in "Arial.ttf" (class 128), or null when the built-in resources lack it.
Font* GetBuiltinDefaultFont();
} // namespace TextRenderingPrivate
