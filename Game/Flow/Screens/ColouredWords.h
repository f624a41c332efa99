#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Widgets/Text/Text.h"

namespace Game
{
// A title of two or three words, each in its own colour: highlight, second, highlight. Any other
// word count is shown unchanged.
struct ColouredWords : RadirEngine::MonoBehaviour
{
    RadirEngine::Color highlight;
    RadirEngine::Color second;
    RadirEngine::UI::Text* text;

    void Construct();
    void SetText(managed::String* value);
    managed::String* GetText();
    // The rich text of `value` in the two colours.
    static managed::String* Compose(managed::String* value, RadirEngine::Color highlight, RadirEngine::Color second);

    void Awake();
};
RADIR_MANAGED_TYPE(ColouredWords);

// A scene marker with no behaviour.
struct EmptyBehaviour : RadirEngine::MonoBehaviour
{
    void Start() { }
    void Update() { }
};
RADIR_MANAGED_TYPE(EmptyBehaviour);
} // namespace Game
