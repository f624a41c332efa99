#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// A text made of seven localised lines (the credits): the first as it is, each later one set in
// a fixed pattern, with a fixed separator after each.
struct ComposedText : RadirEngine::MonoBehaviour
{
    static constexpr int32_t kLineCount = 7;
    static constexpr const char* kKeys[kLineCount] = {
        "CreditsTitle", "CreditsDesign", "CreditsCode", "CreditsArt", "CreditsMusic", "CreditsSound", "CreditsThanks"};
    // kSeparators[i] goes before line i + 1; the last one ends the text.
    static constexpr const char* kSeparators[kLineCount] = {"\n\n", "\n", "\n", "\n", "\n", "\n", "\n"};
    // The pattern's one field is the localised line.
    static constexpr const char* kPatternBefore = "<b>";
    static constexpr const char* kPatternAfter = "</b>";

    RadirEngine::UI::Text* label;

    void Start();
    static managed::String* Compose();
};
RADIR_MANAGED_TYPE(ComposedText);
} // namespace Game
