#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"

namespace RadirEngine
{
struct Font;
struct FontTextureRebuiltCallback;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct Text;

// Which texts draw with which font, so that a rebuilt glyph atlas makes every text of that font
// lay out again (texts holding old glyph coordinates would show the wrong glyphs). It listens to
// the engine's rebuilt notice exactly while some text is tracked. Main thread only.
struct FontRebuildTracker : managed::Object
{
    static inline managed::Dictionary<Font*, managed::List<Text*>*>* s_Tracked = nullptr;
    static inline FontTextureRebuiltCallback* s_Listener = nullptr;

    static void StaticConstruct();
    // A text without a font is ignored; a text is listed at most once per font.
    static void TrackText(Text* text);
    static void UntrackText(Text* text);
    // Texts that untrack themselves during the walk shorten the list under it.
    static void RebuildForFont(Font* font);
};
RADIR_MANAGED_TYPE(FontRebuildTracker);
} // namespace RadirEngine::UI
