#pragma once

#include "ScriptApi/Widgets/EventSystem/PointerModuleBase.h"

namespace RadirEngine::UI
{
// The older touch-only module, kept so that scenes carrying it keep working: touches become
// pointer events as in the standalone module, without navigation. On a device without touch
// support it fakes one touch from the left mouse button.
struct TouchInputModule : PointerModuleBase
{
    static constexpr const char* kObsolete
        = "TouchInputModule is no longer required as Touch input is now handled in StandaloneInputModule.";

    Vector2 m_LastMousePosition;
    Vector2 m_MousePosition;
    bool m_ForceModuleActive;

    void Construct() { PointerModuleBase::Construct(); }

    bool get_allowActivationOnStandalone() { return m_ForceModuleActive; }
    void set_allowActivationOnStandalone(bool value) { m_ForceModuleActive = value; }
    bool get_forceModuleActive() { return m_ForceModuleActive; }
    void set_forceModuleActive(bool value) { m_ForceModuleActive = value; }

    void Tick();
    bool IsSupported();
    bool WantsActivation();
    void OnDeactivate();
    void Process();
    managed::String* Describe();

    static bool UseFakeInput() { return !Input::IsTouchSupported(); }
    void FakeTouches();
};
RADIR_MANAGED_TYPE(TouchInputModule);
} // namespace RadirEngine::UI
