#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"

namespace Game
{
// Sound effects on or off: on writes full volume, off writes 0. Any volume above 0 shows on.
struct EffectsToggle : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Toggle* toggle;

    void OnEnable();
    void OnDisable();
    static void OnToggled(bool on);
};
RADIR_MANAGED_TYPE(EffectsToggle);
} // namespace Game
