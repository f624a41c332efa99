/*
 * Writes localised strings and the language's font onto the text component of the label's own
 * object, once, in `Start`. The first two labels go through `Show`, the second after passing its
 * string through `Replace`; the third changes the font alone.
 */
#include "Game/Flow/Screens/LocalisedLabels.h"

#include "Game/Flow/Localization.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <string>

namespace Game
{
namespace
{
RadirEngine::UI::Text* LabelText(RadirEngine::MonoBehaviour* owner)
{
    // The text must sit on the same object as the label; its absence raises here, before anything
    // is written.
    return SceneSetup::Present(owner->get_gameObject()->GetComponent<RadirEngine::UI::Text>());
}

// The language's font, when it has one, replaces whatever font the label was made with.
void TakeLanguageFont(RadirEngine::UI::Text* text)
{
    if (RadirEngine::Font* font = Localization::get_Font(); font != nullptr)
        text->SetFont(font);
}

void Show(RadirEngine::MonoBehaviour* owner, managed::String* value)
{
    RadirEngine::UI::Text* text = LabelText(owner);
    text->SetText(value);
    TakeLanguageFont(text);
}
} // namespace

void LocalisedLabel::Start()
{
    Show(this, Localization::Get(nameKey));
}

managed::String* LocalisedLabelWithReplacements::Replace(managed::String* text)
{
    // A null string passes through as null, since there is nothing to convert to UTF-8.
    if (text == nullptr)
        return text;
    std::string replaced = text->ToUTF8();
    for (const auto& replacement : kReplacements)
    {
        // Each pair runs over the result of the pairs before it: "[b]Hi[/b]" is first "<b>Hi[/b]",
        // then "<b>Hi</b>".
        const std::string from = replacement[0];
        for (size_t at = replaced.find(from); at != std::string::npos; at = replaced.find(from, at))
        {
            replaced.replace(at, from.size(), replacement[1]);
            // The search resumes after the inserted text, so a replacement is not scanned again
            // for its own pattern.
            at += std::char_traits<char>::length(replacement[1]);
        }
    }
    return managed::String::NewFromUTF8(replaced);
}

void LocalisedLabelWithReplacements::Start()
{
    Show(this, Replace(Localization::Get(nameKey)));
}

void LocalisedFontLabel::Start()
{
    TakeLanguageFont(LabelText(this));
}

RADIR_MANAGED_CLASS(LocalisedLabel, RadirEngine::MonoBehaviour, kGameNamespace, "LocalisedLabel")
{
    RADIR_FIELD(nameKey);
    RADIR_METHOD(Start).Private();
}

RADIR_MANAGED_CLASS(
    LocalisedLabelWithReplacements, RadirEngine::MonoBehaviour, kGameNamespace, "LocalisedLabelWithReplacements")
{
    RADIR_FIELD(nameKey);
    RADIR_METHOD(Start).Private();
}

RADIR_MANAGED_CLASS(LocalisedFontLabel, RadirEngine::MonoBehaviour, kGameNamespace, "LocalisedFontLabel")
{
    RADIR_METHOD(Start).Private();
}
} // namespace Game
