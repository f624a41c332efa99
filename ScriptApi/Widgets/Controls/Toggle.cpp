/*
 * Holds a control's on state and carries a change of it to the group, the check mark and the
 * listeners, in that order. Clicks and submits go through Flip, while other code uses SetOnState
 * or SwitchTo; these paths meet in ChangeOnState. JoinGroup keeps the group's member list in step
 * with enabling and disabling: OnDisable takes the toggle out but leaves m_Group set, so OnEnable
 * can put it back. ToggleGroup calls back into ChangeOnState to switch members off, so the two
 * types re-enter each other.
 */
#include "ScriptApi/Widgets/Controls/Toggle.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Controls/ToggleGroup.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

ToggleEvent* ToggleEvent::New()
{
    auto* event = Events::AllocateObject<ToggleEvent>();
    event->Construct();
    return event;
}

void Toggle::Construct()
{
    toggleTransition = ToggleTransition::Fade;
    // ChangeOnState fires this event without a null test, so it has to exist from construction on.
    onValueChanged = ToggleEvent::New();
    Selectable::Construct();
}

// The join stores the group itself: storing it first would leave the toggle in the old group's
// list and skip switching the new group's other members off.
void Toggle::SetGroup(ToggleGroup* value)
{
    JoinGroup(value, true);
    PlayEffect(true);
}

void Toggle::ChangeOnState(bool value, bool notify)
{
    // Setting the current state again fires nothing. This also ends the recursion when NotifyOn
    // reaches members that are already off.
    if (value == m_IsOn)
        return;
    // Stored before the group is told, because the other members look for an on toggle when they
    // switch off. With A on and B switched on, B is already on when A asks AnyOn, so A may go off;
    // A fires false first, then B fires true.
    m_IsOn = value;
    if (Object::op_Implicit(m_Group) && IsActiveComponent(this))
    {
        if (m_IsOn)
            m_Group->NotifyOn(this);
        else if (!m_Group->AnyOn() && !m_Group->m_AllowSwitchOff)
        {
            // The group keeps its last member on.
            m_IsOn = true;
            m_Group->NotifyOn(this);
        }
    }
    // Runs after the group step, so it shows the state the group settled on, which can differ from
    // value.
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (notify)
        onValueChanged->Fire(m_IsOn);
}

void Toggle::PlayEffect(bool instant)
{
    if (!Object::op_Implicit(graphic))
        return;
    // The target is absolute, 1 for on and 0 for off, so repeating the call with an unchanged
    // state aims at the same alpha.
    graphic->FadeToAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

void Toggle::JoinGroup(ToggleGroup* newGroup, bool setMember)
{
    // Kept because m_Group may be overwritten below, and the last test needs to know whether the
    // group really changed.
    ToggleGroup* old = m_Group;
    if (Object::op_Implicit(m_Group))
        m_Group->Remove(this);
    if (setMember)
        m_Group = newGroup;
    // When OnDisable passes null without setMember, m_Group still names the group, so the activity
    // test alone decides whether the toggle goes back into the list.
    if (Object::op_Implicit(m_Group) && IsActiveComponent(this))
        m_Group->Add(this);
    // Rejoining the same group, as OnEnable does, skips this, so enabling a toggle that is on does
    // not switch the others off. Add has to come first, since NotifyOn raises for a toggle outside
    // the list.
    if (Object::op_Implicit(newGroup) && !Object::SameEngineObject(newGroup, old) && m_IsOn && IsActiveComponent(this))
        m_Group->NotifyOn(this);
}

void Toggle::Flip()
{
    if (!IsActiveComponent(this) || !CanInteractOf(this))
        return;
    ChangeOnState(!m_IsOn, true);
}

void Toggle::HandlePointerClick(PointerEventRecord* eventData)
{
    // Other buttons are ignored; a submit has no button and goes straight to Flip.
    if (eventData->GetButton() != PointerButton::Left)
        return;
    Flip();
}

void Toggle::HandleSubmit(EventData* /*eventData*/)
{
    Flip();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    JoinGroup(m_Group, false);
    PlayEffect(true);
}

void Toggle::OnDisable()
{
    JoinGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::Start()
{
    PlayEffect(true);
}

void Toggle::OnDidApplyAnimationProperties()
{
    if (Object::op_Implicit(graphic))
    {
        // The check mark still shows the state from before the animation wrote m_IsOn. If the
        // animation set it to true while alpha is 0, visible is false, so m_IsOn goes back to
        // false and ChangeOnState(true) makes the real change.
        const bool visible = !Mathf::NearlyEqual(graphic->GetCanvasRenderer()->GetColor().a, 0.0f);
        if (m_IsOn != visible)
        {
            // Back to the previous state through the change, so the group rules and the event
            // run again.
            m_IsOn = visible;
            ChangeOnState(!visible, true);
        }
    }
    Selectable::OnDidApplyAnimationProperties();
}

RADIR_MANAGED_ENUM(ToggleTransition, kWidgetsNamespace, "ToggleTransition")

RADIR_MANAGED_CLASS(ToggleEvent, Events::SerializableEvent<bool>, kWidgetsNamespace, "ToggleEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(Toggle, Selectable, kWidgetsNamespace, "Toggle")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Toggle", 31>);
    builder.AddInterface<PointerClickHandler>();
    builder.AddInterface<SubmitHandler>();
    builder.AddInterface<CanvasElement>();
    RADIR_FIELD(toggleTransition).Attribute<SerializeField>();
    RADIR_FIELD(graphic).Attribute<SerializeField>();
    RADIR_FIELD(m_Group).Private().Attribute<SerializeField>();
    RADIR_FIELD(onValueChanged).Attribute<SerializeField>();
    // Data saved under m_IsActive still loads into this field; without the attribute those toggles
    // would lose their saved state.
    RADIR_FIELD(m_IsOn).Private().Attribute<SerializeField>().FormerlySerializedAs("m_IsActive");
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetGroup);
    RADIR_METHOD(SetGroup);
    RADIR_METHOD(GetOnState);
    RADIR_METHOD(SetOnState);
    RADIR_METHOD(SwitchTo);
    RADIR_METHOD(GetValueChangedEvent);
    RADIR_METHOD(ChangeOnState).Private();
    RADIR_METHOD(PlayEffect).Private();
    RADIR_METHOD(JoinGroup).Private();
    RADIR_METHOD(Flip).Private();
    RADIR_METHOD(HandlePointerClick).Virtual();
    RADIR_METHOD(HandleSubmit).Virtual();
    RADIR_METHOD(Rebuild).Virtual();
    RADIR_METHOD(LayoutComplete).Virtual();
    RADIR_METHOD(GraphicUpdateComplete).Virtual();
    RADIR_METHOD(IsDestroyed).Virtual();
    RADIR_METHOD(GetTransform).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(Start).Family().Override();
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Override();
}
} // namespace RadirEngine::UI
