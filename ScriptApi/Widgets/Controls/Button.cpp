/*
 * Turns left clicks and submits into the button's click event. Both paths go through Press, which
 * checks that the button is active and interactable before it fires. A submit has no pointer press
 * to show, so HandleSubmit also sets the pressed look and starts a ButtonSubmitFinish coroutine
 * that later restores the current state. The registrations at the end expose the classes and their
 * handlers to the scripting runtime.
 */
#include "ScriptApi/Widgets/Controls/Button.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
ButtonClickEvent* ButtonClickEvent::New()
{
    auto* event = Events::AllocateObject<ButtonClickEvent>();
    event->Construct();
    return event;
}

// One coroutine step; true means wait for another. With a fade of 0.1 s and frames of 0.04 s,
// three steps return true (0.04, 0.08, 0.12) and the fourth restores the look.
bool ButtonSubmitFinish::MoveNext()
{
    if (m_Step == 2)
        return false;
    if (m_Step == 0)
    {
        // The duration is read once, so changing the button's colors during the wait does not
        // alter it.
        m_FadeTime = m_Button->m_Colors.m_FadeDuration;
        m_Elapsed = 0.0f;
        m_Step = 1;
    }
    if (m_Elapsed < m_FadeTime)
    {
        // Unscaled time lets the pressed look end even when the game's time scale is 0.
        m_Elapsed += Time::get_unscaledDeltaTime();
        return true;
    }
    // Applies the state the button has by now, which may differ from the one it had at the submit.
    m_Button->ApplyCurrentState(false);
    m_Step = 2;
    return false;
}

void ButtonSubmitFinish::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "The submit finish cannot be restarted.");
}

void Button::Construct()
{
    m_OnClick = ButtonClickEvent::New();
    Selectable::Construct();
}

void Button::Press()
{
    if (!IsActiveComponent(this) || !CanInteractOf(this))
        return;
    m_OnClick->Fire();
}

void Button::HandlePointerClick(PointerEventRecord* eventData)
{
    if (eventData->GetButton() != PointerButton::Left)
        return;
    Press();
}

void Button::HandleSubmit(EventData* /*eventData*/)
{
    // Listeners run before the pressed look is set, which is why the state is tested again below.
    Press();
    // A listener may have disabled the button or made it non-interactable.
    if (!IsActiveComponent(this) || !CanInteractOf(this))
        return;
    ApplyVisualStateOf(this, SelectableState::Pressed, false);
    // m_Step is not set here: MoveNext needs it to start at 0 to read the fade duration.
    auto* routine = Events::AllocateObject<ButtonSubmitFinish>();
    routine->m_Button = this;
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(routine));
}

RADIR_MANAGED_CLASS(ButtonClickEvent, Events::SerializableEvent<>, kWidgetsNamespace, "ButtonClickEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(ButtonSubmitFinish, managed::Object, kWidgetsNamespace, "ButtonSubmitFinish")
{
    builder.Sealed();
    builder.AddInterface<managed::IEnumerator>();
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(m_Button).Private();
    RADIR_FIELD(m_FadeTime).Private();
    RADIR_FIELD(m_Elapsed).Private();
    RADIR_FIELD(m_Step).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
    RADIR_METHOD(Dispose);
}

RADIR_MANAGED_CLASS(Button, Selectable, kWidgetsNamespace, "Button")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Button", 30>);
    builder.AddInterface<PointerClickHandler>();
    builder.AddInterface<SubmitHandler>();
    RADIR_FIELD(m_OnClick).Private().Attribute<SerializeField>().FormerlySerializedAs("onClick");
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetClickEvent);
    RADIR_METHOD(SetClickEvent);
    RADIR_METHOD(Press).Private();
    RADIR_METHOD(HandlePointerClick).Virtual();
    RADIR_METHOD(HandleSubmit).Virtual();
}
} // namespace RadirEngine::UI
