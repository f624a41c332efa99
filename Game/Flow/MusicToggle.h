#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"

namespace Game
{
// Music on or off: on writes the default music level, off writes 0. Setting the toggle from the
// stored level when it starts notifies only when the scene's state differs, and then writes.
struct MusicToggle : RadirEngine::MonoBehaviour
{
    static constexpr float kOnLevel = 0.4f;

    RadirEngine::UI::Toggle* toggle;

    void Start();
    void OnDestroy();
    void OnToggleChanged(bool on);
};
RADIR_MANAGED_TYPE(MusicToggle);
} // namespace Game
