#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/Text/Text.h"

namespace Game
{
// The reduced-quality switch: on stores graphics level 1, off stores 2; its label names the
// setting and its state.
struct GraphicsToggle : RadirEngine::MonoBehaviour
{
    static constexpr const char* kNameKey = "settings.graphics";
    static constexpr const char* kOnKey = "settings.on";
    static constexpr const char* kOffKey = "settings.off";
    static constexpr const char* kSeparator = ": ";

    RadirEngine::UI::Toggle* toggle;
    RadirEngine::UI::Text* label;

    void Start();
    void OnDestroy();
    void OnToggleChanged(bool on);
    void RefreshLabel();
};
RADIR_MANAGED_TYPE(GraphicsToggle);
} // namespace Game
