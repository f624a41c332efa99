/*
 * Keeps a list of texts for each font and passes the engine's texture-rebuilt notice on to the
 * texts of that font. Text calls TrackText when enabled and UntrackText when disabled, and calls
 * both around a font change. Both look up the text's current font, so untracking has to come
 * before the font is replaced. Entries with no texts left are removed, so an empty dictionary
 * means that the listener is not needed.
 */
#include "ScriptApi/Widgets/Text/FontRebuildTracker.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Widgets/Text/Text.h"
#include "ScriptApi/Widgets/Text/TextFormat.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{

void FontRebuildTracker::StaticConstruct()
{
    // Runs as the registered static constructor and is also called by TrackText, so a second run
    // must keep the existing table and listener.
    if (s_Tracked != nullptr)
        return;
    s_Tracked = managed::Dictionary<Font*, managed::List<Text*>*>::New();
    // Found by name and parameter count: renaming RebuildForFont or changing its parameters means
    // changing this lookup and the registration too.
    const managed::Method* handler
        = managed::ClassOf<FontRebuildTracker>()->FindMethod("RebuildForFont", 1, managed::kSearchStaticOnly);
    s_Listener = static_cast<FontTextureRebuiltCallback*>(
        managed::CreateDelegate(managed::ClassOf<FontTextureRebuiltCallback>(), nullptr, handler));
}

void FontRebuildTracker::TrackText(Text* text)
{
    Font* font = text->GetFont();
    if (!RadirEngine::Object::op_Implicit(font))
        return;
    StaticConstruct();
    managed::List<Text*>* texts = nullptr;
    if (!s_Tracked->TryGetValue(font, texts))
    {
        // Tested before the new entry is added, so the listener is attached once, for the first
        // font.
        if (s_Tracked->get_Count() == 0)
            Font::add_textureRebuilt(s_Listener);
        texts = managed::List<Text*>::New();
        s_Tracked->Add(font, texts);
    }
    if (!texts->Contains(text))
        texts->Add(text);
}

void FontRebuildTracker::UntrackText(Text* text)
{
    Font* font = text->GetFont();
    if (!RadirEngine::Object::op_Implicit(font) || s_Tracked == nullptr)
        return;
    managed::List<Text*>* texts = nullptr;
    if (!s_Tracked->TryGetValue(font, texts))
        return;
    texts->Remove(text);
    if (texts->get_Count() > 0)
        return;
    s_Tracked->Remove(font);
    // Passes the same delegate object that TrackText added, which is why it is kept in s_Listener.
    if (s_Tracked->get_Count() == 0)
        Font::remove_textureRebuilt(s_Listener);
}

void FontRebuildTracker::RebuildForFont(Font* font)
{
    managed::List<Text*>* texts = nullptr;
    if (s_Tracked == nullptr || font == nullptr || !s_Tracked->TryGetValue(font, texts))
        return;
    // The count is read again at each step, because a destroyed text untracks itself in
    // HandleFontRebuilt and shortens this list.
    for (int32_t i = 0; i < texts->get_Count(); ++i)
        Text::HandleFontRebuiltOf(texts->get_Item(i));
}

RADIR_MANAGED_CLASS(FontRebuildTracker, managed::Object, kWidgetsNamespace, "FontRebuildTracker")
{
    builder.Abstract().Sealed();
    RADIR_STATIC_FIELD(s_Tracked).Private();
    RADIR_STATIC_FIELD(s_Listener).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(TrackText);
    RADIR_METHOD(UntrackText);
    RADIR_METHOD(RebuildForFont);
}
} // namespace RadirEngine::UI
