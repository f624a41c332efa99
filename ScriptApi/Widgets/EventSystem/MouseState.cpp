#include "ScriptApi/Widgets/EventSystem/MouseState.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Events/EventCallBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
MouseButtonFrame* MouseButtonFrame::New()
{
    return Events::AllocateObject<MouseButtonFrame>();
}

MouseState* MouseState::New()
{
    auto* state = Events::AllocateObject<MouseState>();
    state->Construct();
    return state;
}

MouseButtonEntry* MouseState::GetButtonEntry(PointerButton button)
{
    for (int32_t i = 0; i < m_TrackedButtons->get_Count(); ++i)
    {
        MouseButtonEntry* entry = m_TrackedButtons->get_Item(i);
        if (entry->m_Button == button)
            return entry;
    }
    auto* entry = Events::AllocateObject<MouseButtonEntry>();
    entry->m_Button = button;
    entry->m_EventData = MouseButtonFrame::New();
    m_TrackedButtons->Add(entry);
    return entry;
}

void MouseState::SetButtonState(PointerButton button, ButtonFrameState state, PointerEventRecord* record)
{
    MouseButtonFrame* frame = GetButtonEntry(button)->m_EventData;
    frame->buttonState = state;
    frame->buttonData = record;
}

namespace
{
bool AnyFrame(managed::List<MouseButtonEntry*>* buttons, bool (MouseButtonFrame::*changed)())
{
    for (int32_t i = 0; i < buttons->get_Count(); ++i)
    {
        if ((buttons->get_Item(i)->m_EventData->*changed)())
            return true;
    }
    return false;
}
} // namespace

bool MouseState::AnyPressThisFrame()
{
    return AnyFrame(m_TrackedButtons, &MouseButtonFrame::PressedThisFrame);
}

bool MouseState::AnyReleaseThisFrame()
{
    return AnyFrame(m_TrackedButtons, &MouseButtonFrame::ReleasedThisFrame);
}

RADIR_MANAGED_ENUM(ButtonFrameState, kWidgetsNamespace, "ButtonFrameState")

RADIR_MANAGED_CLASS(MouseButtonFrame, managed::Object, kWidgetsNamespace, "MouseButtonFrame")
{
    RADIR_FIELD(buttonState);
    RADIR_FIELD(buttonData);
    RADIR_METHOD(PressedThisFrame);
    RADIR_METHOD(ReleasedThisFrame);
}

RADIR_MANAGED_CLASS(MouseButtonEntry, managed::Object, kWidgetsNamespace, "MouseButtonEntry")
{
    RADIR_FIELD(m_Button).Private();
    RADIR_FIELD(m_EventData).Private();
    RADIR_METHOD(GetButton);
    RADIR_METHOD(SetButton);
    RADIR_METHOD(GetFrame);
    RADIR_METHOD(SetFrame);
}

RADIR_MANAGED_CLASS(MouseState, managed::Object, kWidgetsNamespace, "MouseState")
{
    RADIR_FIELD(m_TrackedButtons).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetButtonEntry);
    RADIR_METHOD(SetButtonState);
    RADIR_METHOD(AnyPressThisFrame);
    RADIR_METHOD(AnyReleaseThisFrame);
}
} // namespace RadirEngine::UI
