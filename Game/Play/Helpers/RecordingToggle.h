#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"

namespace Game
{
// Binds a settings toggle to the gameplay-recording preference. On a device without recording
// support the toggle shows off and cannot be changed, whatever the stored preference.
struct RecordingToggle : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Toggle* toggle;

    void Start();
    void OnToggleChanged(bool on);
};
RADIR_MANAGED_TYPE(RecordingToggle);
} // namespace Game
