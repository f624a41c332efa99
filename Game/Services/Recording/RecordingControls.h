#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

#include <cstdint>

namespace Game
{
// The menu panel of gameplay recording: starts, pauses-aware stops and shares recordings, opens
// the recorder's hub and switches the face camera, its two buttons showing the current states.
struct RecordingControls : RadirEngine::MonoBehaviour
{
    // The panel animator's bool that shows the panel.
    static constexpr const char* kOpenBool = "Shown";

    RadirEngine::Animator* panelAnimator;
    RadirEngine::UI::Selectable* faceCamButton;
    RadirEngine::UI::Image* faceCamImage;
    RadirEngine::UI::Selectable* recordButton;
    RadirEngine::UI::Image* recordImage;
    RadirEngine::Sprite* faceCamOnSprite;
    RadirEngine::Sprite* recordOnSprite;
    bool faceCamRequested;
    RadirEngine::Sprite* recordOffSprite;
    RadirEngine::Sprite* faceCamOffSprite;
    int32_t readyToken;
    int32_t startedToken;
    int32_t stoppedToken;
    int32_t faceCamStartedToken;
    int32_t faceCamStoppedToken;
    int32_t permissionToken;

    void OnEnable();
    void OnDisable();
    void OpenPanel();
    void ClosePanel();
    void ShowRecordingHub();
    void ToggleFaceCam();
    void ToggleRecording();
    void ShareLastRecording();

    void OnReadyForRecording(bool ready);
    void OnRecordingStarted();
    void OnRecordingStopped();
    void OnFaceCamSessionStarted();
    void OnFaceCamSessionStopped();
    void OnFaceCamPermission(bool granted);
};
RADIR_MANAGED_TYPE(RecordingControls);
} // namespace Game
