#pragma once

#include "ScriptApi/Widgets/EventSystem/PointerModuleBase.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The module that serves touches, the mouse and axis navigation at once: each frame the update
// event to the selection, move, submit and cancel from the input settings' axes and buttons, then
// the frame's touches as pointer events, or the mouse when there are none.
struct StandaloneInputModule : PointerModuleBase
{
    float m_PrevActionTime;
    Vector2 m_LastMoveVector;
    int32_t m_ConsecutiveMoveCount;
    Vector2 m_LastMousePosition;
    Vector2 m_MousePosition;
    managed::String* m_HorizontalAxis;
    managed::String* m_VerticalAxis;
    managed::String* m_SubmitButton;
    managed::String* m_CancelButton;
    float m_InputActionsPerSecond;
    float m_RepeatDelay;
    bool m_ForceModuleActive;

    void Construct();

    // Obsolete: always the mouse mode, 0.
    static constexpr const char* kInputModeObsolete
        = "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously.";
    int32_t get_inputMode() { return 0; }
    bool get_allowActivationOnMobileDevice() { return m_ForceModuleActive; }
    void set_allowActivationOnMobileDevice(bool value) { m_ForceModuleActive = value; }
    bool get_forceModuleActive() { return m_ForceModuleActive; }
    void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }
    float get_inputActionsPerSecond() { return m_InputActionsPerSecond; }
    void set_inputActionsPerSecond(float value) { m_InputActionsPerSecond = value; }
    float get_repeatDelay() { return m_RepeatDelay; }
    void set_repeatDelay(float value) { m_RepeatDelay = value; }

    void Tick();
    bool IsSupported();
    bool WantsActivation();
    void OnActivate();
    void OnDeactivate();
    void Process();

    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    Vector2 GetRawMoveVector();
    void ProcessMouseEvent();
};
RADIR_MANAGED_TYPE(StandaloneInputModule);
} // namespace RadirEngine::UI
