#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"

#include <cstdint>

namespace RadirEngine::UI
{
enum class ButtonFrameState : int32_t
{
    Pressed = 0,
    Released = 1,
    PressedAndReleased = 2,
    NotChanged = 3,
};
RADIR_MANAGED_TYPE(ButtonFrameState);

// One mouse button's frame: how it changed and its pointer record.
struct MouseButtonFrame : managed::Object
{
    ButtonFrameState buttonState;
    PointerEventRecord* buttonData;

    static MouseButtonFrame* New();
    bool PressedThisFrame()
    {
        return buttonState == ButtonFrameState::Pressed || buttonState == ButtonFrameState::PressedAndReleased;
    }
    bool ReleasedThisFrame()
    {
        return buttonState == ButtonFrameState::Released || buttonState == ButtonFrameState::PressedAndReleased;
    }
};
RADIR_MANAGED_TYPE(MouseButtonFrame);

struct MouseButtonEntry : managed::Object
{
    PointerButton m_Button;
    MouseButtonFrame* m_EventData;

    PointerButton GetButton() { return m_Button; }
    void SetButton(PointerButton value) { m_Button = value; }
    MouseButtonFrame* GetFrame() { return m_EventData; }
    void SetFrame(MouseButtonFrame* value) { m_EventData = value; }
};
RADIR_MANAGED_TYPE(MouseButtonEntry);

// The three mouse buttons' frames, made on first use of each button.
struct MouseState : managed::Object
{
    managed::List<MouseButtonEntry*>* m_TrackedButtons;

    void Construct() { m_TrackedButtons = managed::List<MouseButtonEntry*>::New(); }
    static MouseState* New();

    MouseButtonEntry* GetButtonEntry(PointerButton button);
    void SetButtonState(PointerButton button, ButtonFrameState state, PointerEventRecord* record);
    bool AnyPressThisFrame();
    bool AnyReleaseThisFrame();
};
RADIR_MANAGED_TYPE(MouseState);
} // namespace RadirEngine::UI
