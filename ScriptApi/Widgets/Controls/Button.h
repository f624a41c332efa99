#pragma once

#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The click event of a button: its scene-wired listeners and the ones code adds.
struct ButtonClickEvent : Events::SerializableEvent<>
{
    void Construct() { SerializableEvent<>::Construct(); }
    static ButtonClickEvent* New();
};
RADIR_MANAGED_TYPE(ButtonClickEvent);

struct Button;

// After a submit: keeps the pressed look for the fade duration of real time, then shows the
// button's current state. The first step runs when it starts, so a fade of 0 shows no press.
struct ButtonSubmitFinish : managed::Object
{
    Button* m_Button;
    float m_FadeTime;
    float m_Elapsed;
    int32_t m_Step; // 0 not started, 1 waiting, 2 finished

    bool MoveNext();
    managed::Object* get_Current() { return nullptr; }
    void Reset();
    void Dispose() { m_Step = 2; }
};
RADIR_MANAGED_TYPE(ButtonSubmitFinish);

// The clickable control: fires its click event on a left click or a submit.
struct Button : Selectable
{
    ButtonClickEvent* m_OnClick;

    void Construct();

    ButtonClickEvent* GetClickEvent() { return m_OnClick; }
    void SetClickEvent(ButtonClickEvent* value) { m_OnClick = value; }

    // Fires the click event when active and interactable.
    void Press();
    void HandlePointerClick(PointerEventRecord* eventData);
    void HandleSubmit(EventData* eventData);
};
RADIR_MANAGED_TYPE(Button);
} // namespace RadirEngine::UI
