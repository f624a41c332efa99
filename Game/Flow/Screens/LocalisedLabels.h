#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// A label showing the localised text of its key, in the language's font, on the text of its own
// object when it starts.
struct LocalisedLabel : RadirEngine::MonoBehaviour
{
    managed::String* nameKey;

    void Start();
};
RADIR_MANAGED_TYPE(LocalisedLabel);

// The same with three fixed replacements applied in order: line breaks and bold marks written in
// the string tables as "\n", "[b]" and "[/b]".
struct LocalisedLabelWithReplacements : RadirEngine::MonoBehaviour
{
    static constexpr const char* kReplacements[3][2] = {{"\\n", "\n"}, {"[b]", "<b>"}, {"[/b]", "</b>"}};

    managed::String* nameKey;

    void Start();
    static managed::String* Replace(managed::String* text);
};
RADIR_MANAGED_TYPE(LocalisedLabelWithReplacements);

// A label that takes only the language's font (no key).
struct LocalisedFontLabel : RadirEngine::MonoBehaviour
{
    void Start();
};
RADIR_MANAGED_TYPE(LocalisedFontLabel);
} // namespace Game
