#pragma once

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"

#include <cstdint>

namespace Game
{
// A button that switches the face camera, showing a behaviour (its preview frame) while the
// camera runs. A start that needs the player's permission finishes when the answer arrives.
struct FaceCamToggle : RadirEngine::MonoBehaviour
{
    RadirEngine::Behaviour* shownWhileRunning;
    RadirEngine::UI::Selectable* faceCamButton;
    bool faceCamRequested;
    int32_t startedToken;
    int32_t stoppedToken;
    int32_t permissionToken;

    void OnEnable();
    void OnDisable();
    void ToggleFaceCam();
    void OnFaceCamSessionStarted();
    void OnFaceCamSessionStopped();
    void OnFaceCamPermission(bool granted);

    // The toggle and the permission answer, shared with the recording panel.
    static void Toggle(bool& requested);
    static void Answer(bool granted, bool& requested);
};
RADIR_MANAGED_TYPE(FaceCamToggle);
} // namespace Game
