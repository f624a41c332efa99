/*
 * Turns pointer, selection and enable events into one visual state and shows it on a target
 * graphic. The event handlers set the pointer and selection flags, RefreshState derives the stored
 * state from them, and ApplyCurrentState substitutes Disabled when interaction is off before
 * making the virtual ApplyVisualState call. That call ends in a colour fade, a substitute sprite
 * or an animator trigger, depending on the transition. Property setters skip the derivation and
 * only show the stored state again. OnEnable and OnDisable add the control to and take it from the
 * shared registry, and disabling also clears the flags.
 */
#include "ScriptApi/Widgets/Controls/Selectable.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

void Selectable::Construct()
{
    m_Navigation = Navigation::GetDefault();
    m_Transition = SelectableTransition::ColorTint;
    m_Colors = SelectableColors::GetDefault();
    m_AnimationTriggers = managed::New<AnimationTriggerNames>();
    m_Interactable = true;
    // Starts out true, so a control counts as allowed by its canvas groups until
    // OnCanvasGroupChanged finds otherwise.
    m_GroupsAllowInteraction = true;
    m_CanvasGroupCache = managed::List<CanvasGroup*>::New();
    ComponentBase::Construct();
}

void Selectable::StaticConstruct()
{
    // Called only for its side effect of creating the registry; the returned list is not needed
    // here.
    GetAll();
}

managed::List<Selectable*>* Selectable::GetAll()
{
    // Both the static constructor and any earlier caller come through this test, so whichever is
    // second finds the existing list and controls already registered are not lost.
    if (s_List == nullptr)
        s_List = managed::List<Selectable*>::New();
    return s_List;
}

void Selectable::SetNavigation(Navigation value)
{
    // The state is shown again only when the stored value really changed, so assigning an equal
    // value starts no new fade and fires no trigger. The other property setters built on
    // PropertyChangeHelper follow the same rule.
    if (PropertyChangeHelper::StoreValueIfChanged(m_Navigation, value))
        ApplyCurrentState(false);
}

void Selectable::SetTransition(SelectableTransition value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_Transition, value))
        ApplyCurrentState(false);
}

void Selectable::SetStateColors(SelectableColors value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_Colors, value))
        ApplyCurrentState(false);
}

void Selectable::SetSpriteState(SpriteState value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_SpriteState, value))
        ApplyCurrentState(false);
}

void Selectable::SetTriggerNames(AnimationTriggerNames* value)
{
    if (PropertyChangeHelper::StoreReferenceIfChanged(m_AnimationTriggers, value))
        ApplyCurrentState(false);
}

void Selectable::SetTargetGraphic(Graphic* value)
{
    if (PropertyChangeHelper::StoreReferenceIfChanged(m_TargetGraphic, value))
        ApplyCurrentState(false);
}

void Selectable::SetInteractable(bool value)
{
    if (!PropertyChangeHelper::StoreValueIfChanged(m_Interactable, value))
        return;
    // A control that stops taking input gives its selection up, so that navigation and submits
    // cannot act on it; one that starts taking input keeps whatever selection it has.
    EventSystem* system = EventSystem::GetCurrent();
    if (!value && Object::op_Implicit(system)
        && Object::SameEngineObject(system->GetSelectedObject(), get_gameObject()))
        system->SelectObject(nullptr);
    // Runs for both directions of the change: switching off shows Disabled, switching on brings
    // back the stored state, which was kept up to date in the meantime.
    ApplyCurrentState(false);
}

Image* Selectable::GetImage()
{
    // The target may be any kind of graphic, so its class is checked before the cast. A target
    // that is not an Image gives null, which makes SwapSprite do nothing.
    if (managed::IsInstanceOf(m_TargetGraphic, managed::ClassOf<Image>()))
        return static_cast<Image*>(m_TargetGraphic);
    return nullptr;
}

void Selectable::SetImage(Image* value)
{
    m_TargetGraphic = value;
}

Animator* Selectable::GetAnimator()
{
    return GetComponent<Animator>();
}

bool Selectable::IsHeldDown()
{
    if (!IsActiveComponent(this))
        return false;
    // Both flags are needed: a press that began here and was dragged off is no longer held down,
    // but becomes so again if the pointer returns before the button is released.
    return m_PointerInside && m_PointerDown;
}

// Highlight truth table for a pointer record, with P = the press target is this object and
// N = there is no press target (selection highlights in every row):
//
//   down  inside | highlighted when
//   yes   no     | P   (the press started here and the pointer left)
//   no    yes    | P or N
bool Selectable::ShouldHighlight(EventData* eventData)
{
    // A held control is reported as not highlighted, which keeps Pressed and Highlighted exclusive
    // even when the control also has the selection.
    if (!IsActiveComponent(this) || IsHeldDown())
        return false;
    if (managed::IsInstanceOf(eventData, managed::ClassOf<PointerEventRecord>()))
    {
        GameObject* pressTarget = static_cast<PointerEventRecord*>(eventData)->GetPressTarget();
        const bool pressedHere = Object::SameEngineObject(pressTarget, get_gameObject());
        const bool noPress = !Object::op_Implicit(pressTarget);
        // Example: a press that began on another object and is dragged over this one has
        // m_PointerInside set, but pressedHere and noPress are both false, so the control lights
        // up only if it is selected.
        return m_HasSelection || (m_PointerDown && !m_PointerInside && pressedHere)
            || (!m_PointerDown && m_PointerInside && pressedHere) || (!m_PointerDown && m_PointerInside && noPress);
    }
    // Events without pointer data, such as select and deselect, have no press target to compare,
    // so the flags alone decide. A control deselected while the pointer rests on it therefore
    // stays highlighted.
    return m_HasSelection || m_PointerInside;
}

void Selectable::RecomputeState(EventData* eventData)
{
    if (IsHeldDown())
        m_CurrentSelectionState = SelectableState::Pressed;
    else
        m_CurrentSelectionState = ShouldHighlight(eventData) ? SelectableState::Highlighted : SelectableState::Normal;
}

void Selectable::RefreshState(EventData* eventData)
{
    // The handlers change their flags before calling this, so an inactive control still records
    // them; only the derived state and the visuals are left alone.
    if (!IsActiveComponent(this))
        return;
    RecomputeState(eventData);
    ApplyCurrentState(false);
}

void Selectable::ApplyCurrentState(bool instant)
{
    // Works on a local copy so that Disabled never overwrites the stored state. When interaction
    // is allowed again, the next call shows what the flags last produced, for example Highlighted
    // under a resting pointer.
    SelectableState state = m_CurrentSelectionState;
    if (IsActiveComponent(this) && !CanInteractOf(this))
        state = SelectableState::Disabled;
    ApplyVisualStateOf(this, state, instant);
}

managed::String* Selectable::TriggerName(SelectableState state)
{
    // Without a names object the result is null, which FireTrigger treats as nothing to fire.
    if (m_AnimationTriggers == nullptr)
        return nullptr;
    switch (state)
    {
    case SelectableState::Normal:
        return m_AnimationTriggers->get_normalTrigger();
    case SelectableState::Highlighted:
        return m_AnimationTriggers->get_highlightedTrigger();
    case SelectableState::Pressed:
        return m_AnimationTriggers->get_pressedTrigger();
    case SelectableState::Disabled:
        return m_AnimationTriggers->get_disabledTrigger();
    }
    return managed::String::NewFromUTF8("");
}

void Selectable::ApplyVisualState(SelectableState state, bool instant)
{
    // Starting values for the switch below. Normal has no sprite of its own, so sprite stays null
    // there and SwapSprite passes that null on as the substitute.
    Color tint {0.0f, 0.0f, 0.0f, 1.0f};
    Sprite* sprite = nullptr;
    switch (state)
    {
    case SelectableState::Normal:
        tint = m_Colors.m_NormalColor;
        break;
    case SelectableState::Highlighted:
        tint = m_Colors.m_HighlightedColor;
        sprite = m_SpriteState.m_HighlightedSprite;
        break;
    case SelectableState::Pressed:
        tint = m_Colors.m_PressedColor;
        sprite = m_SpriteState.m_PressedSprite;
        break;
    case SelectableState::Disabled:
        tint = m_Colors.m_DisabledColor;
        sprite = m_SpriteState.m_DisabledSprite;
        break;
    }
    managed::String* trigger = TriggerName(state);
    // Nothing is shown while the game object is inactive in the hierarchy. The stored state is
    // untouched, and OnEnable applies a state afresh later.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition)
    {
    case SelectableTransition::ColorTint:
    {
        // The scale multiplies alpha as well as the colour channels: a tint of (0.4, 0.4, 0.4,
        // 0.5) with a scale of 1.5 becomes (0.6, 0.6, 0.6, 0.75).
        const float scale = m_Colors.m_ColorScale;
        TintTo({tint.r * scale, tint.g * scale, tint.b * scale, tint.a * scale}, instant);
        break;
    }
    case SelectableTransition::SpriteSwap:
        SwapSprite(sprite);
        break;
    case SelectableTransition::Animation:
        FireTrigger(trigger);
        break;
    case SelectableTransition::None:
        break;
    }
}

void Selectable::ResetStateNow()
{
    managed::String* normal = TriggerName(SelectableState::Normal);
    // Cleared so that a press or hover cut short by disabling is not still in force when the
    // control is enabled again. m_CurrentSelectionState is not reset here; OnEnable assigns it.
    m_PointerInside = false;
    m_PointerDown = false;
    m_HasSelection = false;
    switch (m_Transition)
    {
    case SelectableTransition::ColorTint:
        // White at once rather than m_NormalColor with a fade: the control is going away, so its
        // graphic is returned to a neutral tint.
        TintTo({1.0f, 1.0f, 1.0f, 1.0f}, true);
        break;
    case SelectableTransition::SpriteSwap:
        SwapSprite(nullptr);
        break;
    case SelectableTransition::Animation:
        FireTrigger(normal);
        break;
    case SelectableTransition::None:
        break;
    }
}

void Selectable::TintTo(Color colour, bool instant)
{
    if (!Object::op_Implicit(m_TargetGraphic))
        return;
    // A duration of zero makes the change immediate, as used when enabling and resetting;
    // otherwise the fade time comes from the colour block.
    m_TargetGraphic->FadeToColor(colour, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::SwapSprite(Sprite* sprite)
{
    Image* image = GetImage();
    if (!Object::op_Implicit(image))
        return;
    image->SetSubstituteSprite(sprite);
}

void Selectable::FireTrigger(managed::String* name)
{
    // Comes before any use of m_AnimationTriggers below. A name obtained from TriggerName is null
    // when that object is missing, so this test also guards the resets.
    if (name == nullptr || name->GetLength() == 0)
        return;
    Animator* animator = GetAnimator();
    // Needs a present, active and enabled animator with a controller assigned; otherwise the
    // trigger is dropped, not queued for later.
    if (!Object::op_Implicit(animator) || !animator->get_isActiveAndEnabled()
        || !Object::op_Implicit(animator->get_runtimeAnimatorController()))
        return;
    // All four triggers are reset before the new one is set. If Highlighted and Pressed follow
    // each other before the animator has consumed the first, only Pressed remains pending.
    animator->ResetTrigger(m_AnimationTriggers->get_normalTrigger());
    animator->ResetTrigger(m_AnimationTriggers->get_pressedTrigger());
    animator->ResetTrigger(m_AnimationTriggers->get_highlightedTrigger());
    animator->ResetTrigger(m_AnimationTriggers->get_disabledTrigger());
    animator->SetTrigger(name);
}

void Selectable::HandlePointerDown(PointerEventRecord* eventData)
{
    // Other buttons neither select the control nor change its pressed state; the release handler
    // applies the same filter, so the flag follows the left button alone.
    if (eventData->GetButton() != PointerButton::Left)
        return;
    EventSystem* system = EventSystem::GetCurrent();
    // A navigation mode of None keeps a click from taking the selection, though the press is still
    // recorded and shown. The same holds for a control that cannot interact, except that
    // ApplyCurrentState then shows Disabled.
    if (CanInteractOf(this) && m_Navigation.m_Mode != NavigationMode::None && Object::op_Implicit(system))
        system->SelectObject(get_gameObject(), eventData);
    m_PointerDown = true;
    RefreshState(eventData);
}

void Selectable::HandlePointerUp(PointerEventRecord* eventData)
{
    if (eventData->GetButton() != PointerButton::Left)
        return;
    // With the flag cleared the state falls back to Highlighted or Normal, as ShouldHighlight
    // decides from the selection, the pointer position and the press target.
    m_PointerDown = false;
    RefreshState(eventData);
}

void Selectable::HandlePointerEnter(PointerEventRecord* eventData)
{
    m_PointerInside = true;
    RefreshState(eventData);
}

void Selectable::HandlePointerExit(PointerEventRecord* eventData)
{
    // m_PointerDown is deliberately left as it is, since leaving does not release the button;
    // ShouldHighlight relies on it to keep the control lit while the press is dragged outside.
    m_PointerInside = false;
    RefreshState(eventData);
}

void Selectable::HandleSelect(EventData* eventData)
{
    m_HasSelection = true;
    RefreshState(eventData);
}

void Selectable::HandleDeselect(EventData* eventData)
{
    m_HasSelection = false;
    RefreshState(eventData);
}

void Selectable::TakeSelection()
{
    EventSystem* system = EventSystem::GetCurrent();
    // Does nothing when the event system is in the middle of another selection change, so
    // selections are not nested.
    if (!Object::op_Implicit(system) || system->get_alreadySelecting())
        return;
    system->SelectObject(get_gameObject());
}

void Selectable::Awake()
{
    // Only fills in a missing target with a graphic on the same object; one assigned beforehand is
    // kept.
    if (m_TargetGraphic == nullptr)
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    ComponentBase::OnEnable();
    GetAll()->Add(this);
    // The selection flag may have been set by HandleSelect while the control was inactive, when
    // RefreshState skipped the state, so it is taken into account here.
    m_CurrentSelectionState = m_HasSelection ? SelectableState::Highlighted : SelectableState::Normal;
    // Instant, so that the control appears in its state without fading in from an earlier tint.
    ApplyCurrentState(true);
}

void Selectable::OnDisable()
{
    GetAll()->Remove(this);
    // Goes through the virtual call so that a derived control's own reset runs, and it runs before
    // the base class handles the disabling.
    ResetStateNowOf(this);
    ComponentBase::OnDisable();
}

void Selectable::OnDidApplyAnimationProperties()
{
    // Shows the stored state again so that animated colours, sprites or interactability take
    // effect; the state itself is not derived anew.
    ApplyCurrentState(false);
}

// Groups are walked from this object up; a group that blocks or ignores its parents ends the walk
// after every group on its own object has been consulted.
void Selectable::OnCanvasGroupChanged()
{
    // Example: an interactable group that ignores its parents ends the walk with allow still true,
    // so a blocking group further up has no effect. A second, blocking group on that same object
    // would still turn allow false.
    bool allow = true;
    Transform* t = get_transform();
    while (t != nullptr)
    {
        // One list is reused for every ancestor, so the walk does not need a new list per level.
        t->GetComponents<CanvasGroup>(m_CanvasGroupCache);
        bool stop = false;
        for (int32_t i = 0; i < m_CanvasGroupCache->get_Count(); ++i)
        {
            CanvasGroup* group = m_CanvasGroupCache->get_Item(i);
            const bool interactable = group->get_interactable();
            allow = allow && interactable;
            if (!interactable || group->get_ignoreParentGroups())
                stop = true;
        }
        if (stop)
            break;
        t = t->get_parent();
    }
    // Group changes that leave the outcome the same do not restart a fade or fire a trigger.
    if (allow != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = allow;
        ApplyCurrentState(false);
    }
}

bool Selectable::CanInteractOf(Selectable* selectable)
{
    // The C++ method is not virtual itself, so a direct call would always run the Selectable
    // version. Going through the managed dispatch lets an override in a derived class answer; the
    // other wrappers ending in Of exist for the same reason.
    return managed::CallVirtual<&Selectable::CanInteract>(selectable);
}

void Selectable::ApplyVisualStateOf(Selectable* selectable, SelectableState state, bool instant)
{
    managed::CallVirtual<&Selectable::ApplyVisualState>(selectable, state, instant);
}

void Selectable::ResetStateNowOf(Selectable* selectable)
{
    managed::CallVirtual<&Selectable::ResetStateNow>(selectable);
}

int32_t Selectable::AxisStepSign(Selectable* control, MoveDirection direction, bool horizontal, bool reversed)
{
    // The sign for a move to the right or up. On a horizontal control a move left gives -1, or +1
    // when reversed; on a vertical one a move up gives +1, or -1 when reversed.
    const int32_t forward = reversed ? -1 : 1;
    switch (direction)
    {
    case MoveDirection::Left:
        // The axis is tested first, so the neighbour is looked up only for moves along the
        // control's own axis. An existing neighbour gives 0, which leaves the move to navigation
        // instead of stepping the value.
        return horizontal && NeighbourLeftOf(control) == nullptr ? -forward : 0;
    case MoveDirection::Up:
        return !horizontal && NeighbourUpOf(control) == nullptr ? forward : 0;
    case MoveDirection::Right:
        return horizontal && NeighbourRightOf(control) == nullptr ? forward : 0;
    case MoveDirection::Down:
        return !horizontal && NeighbourDownOf(control) == nullptr ? -forward : 0;
    default:
        return 0;
    }
}

Selectable* Selectable::NeighbourLeftOf(Selectable* selectable)
{
    // A control whose override returns null for a direction along its axis makes AxisStepSign step
    // the value there.
    return managed::CallVirtual<&Selectable::NeighbourLeft>(selectable);
}

Selectable* Selectable::NeighbourRightOf(Selectable* selectable)
{
    return managed::CallVirtual<&Selectable::NeighbourRight>(selectable);
}

Selectable* Selectable::NeighbourUpOf(Selectable* selectable)
{
    return managed::CallVirtual<&Selectable::NeighbourUp>(selectable);
}

Selectable* Selectable::NeighbourDownOf(Selectable* selectable)
{
    return managed::CallVirtual<&Selectable::NeighbourDown>(selectable);
}

RADIR_MANAGED_ENUM(SelectableTransition, kWidgetsNamespace, "SelectableTransition")
RADIR_MANAGED_ENUM(SelectableState, kWidgetsNamespace, "SelectableState")

RADIR_MANAGED_CLASS(Selectable, ComponentBase, kWidgetsNamespace, "Selectable")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Selectable", 70>);
    // Each handler interface added here is answered by one of the virtual Handle methods
    // registered below.
    builder.AddInterface<MoveHandler>();
    builder.AddInterface<PointerDownHandler>();
    builder.AddInterface<PointerUpHandler>();
    builder.AddInterface<PointerEnterHandler>();
    builder.AddInterface<PointerExitHandler>();
    builder.AddInterface<SelectHandler>();
    builder.AddInterface<DeselectHandler>();
    // The former names let data saved under the earlier field names still load, so removing one
    // would lose those settings. m_TargetGraphic carries two of them.
    RADIR_FIELD(m_Navigation).Private().Attribute<SerializeField>().FormerlySerializedAs("navigation");
    RADIR_FIELD(m_Transition).Private().Attribute<SerializeField>().FormerlySerializedAs("transition");
    RADIR_FIELD(m_Colors).Private().Attribute<SerializeField>().FormerlySerializedAs("colors");
    RADIR_FIELD(m_SpriteState).Private().Attribute<SerializeField>().FormerlySerializedAs("spriteState");
    RADIR_FIELD(m_AnimationTriggers).Private().Attribute<SerializeField>().FormerlySerializedAs("animationTriggers");
    RADIR_FIELD(m_Interactable).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_TargetGraphic)
        .Private()
        .Attribute<SerializeField>()
        .FormerlySerializedAs("m_HighlightGraphic")
        .FormerlySerializedAs("highlightGraphic");
    // Run-time state from here on: it is set up by Construct and OnEnable or follows events, so it
    // is kept out of saved data.
    RADIR_FIELD(m_GroupsAllowInteraction).Private().NotSerialized();
    RADIR_FIELD(m_CurrentSelectionState).Private().NotSerialized();
    RADIR_FIELD(m_PointerInside).Private().NotSerialized();
    RADIR_FIELD(m_PointerDown).Private().NotSerialized();
    RADIR_FIELD(m_HasSelection).Private().NotSerialized();
    RADIR_FIELD(m_CanvasGroupCache).Private().NotSerialized();
    RADIR_STATIC_FIELD(s_List).Private();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(GetAll);
    RADIR_METHOD(GetNavigation);
    RADIR_METHOD(SetNavigation);
    RADIR_METHOD(GetTransition);
    RADIR_METHOD(SetTransition);
    RADIR_METHOD(GetStateColors);
    RADIR_METHOD(SetStateColors);
    RADIR_METHOD(GetSpriteState);
    RADIR_METHOD(SetSpriteState);
    RADIR_METHOD(GetTriggerNames);
    RADIR_METHOD(SetTriggerNames);
    RADIR_METHOD(GetTargetGraphic);
    RADIR_METHOD(SetTargetGraphic);
    RADIR_METHOD(GetInteractable);
    RADIR_METHOD(SetInteractable);
    RADIR_METHOD(GetPointerInside).Family();
    RADIR_METHOD(SetPointerInside).Family();
    RADIR_METHOD(GetPointerDown).Family();
    RADIR_METHOD(SetPointerDown).Family();
    RADIR_METHOD(GetHasSelection).Family();
    RADIR_METHOD(SetHasSelection).Family();
    RADIR_METHOD(GetImage);
    RADIR_METHOD(SetImage);
    RADIR_METHOD(GetAnimator);
    RADIR_METHOD(GetCurrentState).Family();
    // Methods reached through managed::CallVirtual in this class are registered as virtual, so
    // that derived controls can replace them.
    RADIR_METHOD(CanInteract).Virtual();
    RADIR_METHOD(ResetStateNow).Family().Virtual();
    RADIR_METHOD(ApplyVisualState).Family().Virtual();
    RADIR_METHOD(NeighbourLeft).Virtual();
    RADIR_METHOD(NeighbourRight).Virtual();
    RADIR_METHOD(NeighbourUp).Virtual();
    RADIR_METHOD(NeighbourDown).Virtual();
    RADIR_METHOD(IsHeldDown).Family();
    // A second overload under the same managed name, marked obsolete; it ignores its event
    // argument and forwards to IsHeldDown.
    RADIR_METHOD_AS("IsHeldDown", &Selectable::IsHeldDownObsolete).Family().Obsolete<&Selectable::kHeldDownObsolete>();
    RADIR_METHOD(ShouldHighlight).Family();
    RADIR_METHOD(RecomputeState).Family();
    RADIR_METHOD(RefreshState).Private();
    RADIR_METHOD(ApplyCurrentState).Private();
    RADIR_METHOD(HandleMove).Virtual();
    RADIR_METHOD(HandlePointerDown).Virtual();
    RADIR_METHOD(HandlePointerUp).Virtual();
    RADIR_METHOD(HandlePointerEnter).Virtual();
    RADIR_METHOD(HandlePointerExit).Virtual();
    RADIR_METHOD(HandleSelect).Virtual();
    RADIR_METHOD(HandleDeselect).Virtual();
    RADIR_METHOD(TakeSelection).Virtual();
    RADIR_METHOD(SearchNeighbour);
    RADIR_METHOD(RectEdgePoint).Private();
    RADIR_METHOD(MoveSelectionTo).Private();
    RADIR_METHOD(TintTo).Private();
    RADIR_METHOD(SwapSprite).Private();
    RADIR_METHOD(FireTrigger).Private();
    RADIR_METHOD(TriggerName).Private();
    RADIR_METHOD(Awake).Family().Override();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Override();
    RADIR_METHOD(OnCanvasGroupChanged).Family().Override();
}
} // namespace RadirEngine::UI
