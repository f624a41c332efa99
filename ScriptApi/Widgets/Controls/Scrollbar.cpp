/*
 * Turns drags, presses beside the handle and directional moves into a value from 0 to 1, and shows
 * it by anchoring the handle inside its parent. Input goes through the virtual Set, which clamps
 * and stores the raw value, then redraws and fires the event if needed. The stored value stays
 * unsnapped; GetValue applies the steps on each read. The handle's parent is cached as the
 * container, so UpdateCachedReferences has to run before UpdateVisuals when the handle changes. A
 * held press runs a coroutine that pages until a drag or release clears the shared flag.
 */
#include "ScriptApi/Widgets/Controls/Scrollbar.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// Returns a reference so that UpdateVisuals can write one component chosen at run time: 0 picks x,
// anything else y.
float& HandleAxis(Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
} // namespace

ScrollbarValueEvent* ScrollbarValueEvent::New()
{
    auto* event = Events::AllocateObject<ScrollbarValueEvent>();
    event->Construct();
    return event;
}

void Scrollbar::Construct()
{
    // By default the handle covers a fifth of its container.
    m_Size = 0.2f;
    m_OnValueChanged = ScrollbarValueEvent::New();
    Selectable::Construct();
}

void Scrollbar::SetHandleRect(RectTransform* value)
{
    if (!PropertyChangeHelper::StoreReferenceIfChanged(m_HandleRect, value))
        return;
    // The container comes from the new handle's parent, so it is looked up before the redraw;
    // otherwise the new handle would be placed by the old container.
    UpdateCachedReferences();
    UpdateVisuals();
}

void Scrollbar::SetDirectionValue(ScrollbarDirection value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_Direction, value))
        UpdateVisuals();
}

// Snapped in single precision: 0.35 x 10 is exactly 3.5 there and goes to 4, where a double
// product would be 3.4999... and go to 3.
float Scrollbar::GetValue()
{
    float value = m_Value;
    // With 0 or 1 steps the value is continuous, which also keeps the division below away from
    // zero intervals. With 5 steps there are 4 intervals, so 0.3 scales to 1.2, rounds to 1 and
    // reads as 0.25.
    if (m_NumberOfSteps > 1)
    {
        const float intervals = float(m_NumberOfSteps - 1);
        const float scaled = value * intervals;
        value = Mathf::RoundFloat(scaled) / intervals;
    }
    return value;
}

void Scrollbar::SetSize(float value)
{
    // Clamping keeps 1 - m_Size, the share of the container left for travel, from going negative.
    if (PropertyChangeHelper::StoreValueIfChanged(m_Size, Mathf::ClampUnit(value)))
        UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int32_t value)
{
    if (!PropertyChangeHelper::StoreValueIfChanged(m_NumberOfSteps, value))
        return;
    // Passes the raw value through again so that it is judged against the new step count: a raw
    // 0.3 with 5 steps now reads 0.25, which redraws and fires the event.
    SetOf(this, m_Value, true);
    // Set returns early when the raw value already lies on a step, yet the shown position may have
    // moved. A raw 0.5 lies between steps when there are 4 and on one when there are 5, so the
    // redraw is done here regardless.
    UpdateVisuals();
}

void Scrollbar::Set(float input, bool sendCallback)
{
    const float old = m_Value;
    // Stored before the early return, so the raw value is kept even when its snapped reading
    // causes no change.
    m_Value = Mathf::ClampUnit(input);
    const float stepped = GetValue();
    // Compares the old raw value with the new snapped one. With 5 steps, going from 0.25 to 0.3
    // still reads 0.25 and stops here, without redraw or event.
    if (old == stepped)
        return;
    // The handle is moved before listeners run, and they receive the snapped value, not the raw
    // one.
    UpdateVisuals();
    if (sendCallback)
        m_OnValueChanged->Fire(stepped);
}

void Scrollbar::SetDirection(ScrollbarDirection direction, bool includeRectLayouts)
{
    // Both are read before the direction is overwritten, since the flips below depend on what
    // changed.
    const ScrollbarAxis oldAxis = GetAxis();
    const bool oldReversed = IsReversed();
    SetDirectionValue(direction);
    if (!includeRectLayouts)
        return;
    RectTransform* rect = GetComponent<RectTransform>();
    if (GetAxis() != oldAxis)
        RectTransformUtility::FlipLayoutAxes(rect, true, true);
    // Uses the new axis, after any axis swap. Going from left-to-right to top-to-bottom swaps the
    // axes and then mirrors the layout vertically.
    if (IsReversed() != oldReversed)
        RectTransformUtility::FlipLayoutOnAxis(rect, int32_t(GetAxis()), true, true);
}

void Scrollbar::UpdateCachedReferences()
{
    // Cleared first, so a missing handle or a handle without a parent leaves no stale container.
    // The drawing and drag code treats a null container as nothing to do.
    m_ContainerRect = nullptr;
    if (!Object::op_Implicit(m_HandleRect))
        return;
    Transform* parent = m_HandleRect->get_transform()->get_parent();
    if (parent != nullptr)
        m_ContainerRect = parent->GetComponent<RectTransform>();
}

void Scrollbar::UpdateVisuals()
{
    // Released before the container test, so a bar that has lost its container does not keep the
    // handle's anchors marked as driven.
    m_Tracker.Clear();
    if (!Object::op_Implicit(m_ContainerRect))
        return;
    m_Tracker.Add(this, m_HandleRect, kDrivenAnchors);
    // The axis not written below keeps 0 to 1, so the handle fills the container across the bar.
    Vector2 anchorMin {0.0f, 0.0f};
    Vector2 anchorMax {1.0f, 1.0f};
    // Only the part not covered by the handle is available for movement. Value 0.5 with size 0.2
    // gives 0.4, so the anchors run from 0.4 to 0.6; value 1 gives 0.8 to 1.
    const float movement = GetValue() * (1.0f - m_Size);
    const int32_t axis = int32_t(GetAxis());
    if (IsReversed())
    {
        // Measured from the far end: value 0.25 with size 0.2 moves 0.2 and puts the anchors at
        // 0.6 and 0.8.
        HandleAxis(anchorMin, axis) = 1.0f - movement - m_Size;
        HandleAxis(anchorMax, axis) = 1.0f - movement;
    }
    else
    {
        HandleAxis(anchorMin, axis) = movement;
        HandleAxis(anchorMax, axis) = movement + m_Size;
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

bool Scrollbar::MayDrag(PointerEventRecord* eventData)
{
    return IsActiveComponent(this) && CanInteractOf(this) && eventData->GetButton() == PointerButton::Left;
}

void Scrollbar::UpdateDrag(PointerEventRecord* eventData)
{
    if (eventData->GetButton() != PointerButton::Left || !Object::op_Implicit(m_ContainerRect))
        return;
    Vector2 local {};
    // If the screen point cannot be mapped onto the container's plane, the value is left as it
    // was.
    if (!RectTransformUtility::ScreenPointToLocalPoint(
            m_ContainerRect, eventData->GetPosition(), eventData->GetPressCamera(), &local))
        return;
    const Rect container = m_ContainerRect->get_rect();
    const Rect handle = m_HandleRect->get_rect();
    const Vector2 handleSizeDelta = m_HandleRect->get_sizeDelta();
    // Pointer position from the container's lower left corner, less the distance from the handle's
    // centre at which it was grabbed.
    const Vector2 corner {local.x - m_Offset.x - container.m_XMin, local.y - m_Offset.y - container.m_YMin};
    // Steps back half the handle's anchored extent, giving the near edge of that extent. Taking
    // off sizeDelta removes padding beyond the anchors. In a container 200 wide with size 0.2 and
    // no padding, a pointer at 100 gives 100 - 20 = 80.
    const Vector2 centre {corner.x - (handle.m_Width - handleSizeDelta.x) * 0.5f,
        corner.y - (handle.m_Height - handleSizeDelta.y) * 0.5f};
    const float length
        = (GetAxis() == ScrollbarAxis::Horizontal ? container.m_Width : container.m_Height) * (1.0f - m_Size);
    // A handle as large as its container, or an empty container, leaves no travel and would make
    // the divisions below meaningless.
    if (length <= 0.0f)
        return;
    // Continuing the example, the travel is 160, so 80 / 160 gives 0.5. Reversed directions count
    // from the other end. Results outside 0 to 1 are clamped by Set.
    switch (m_Direction)
    {
    case ScrollbarDirection::LeftToRight:
        SetOf(this, centre.x / length, true);
        break;
    case ScrollbarDirection::RightToLeft:
        SetOf(this, 1.0f - centre.x / length, true);
        break;
    case ScrollbarDirection::BottomToTop:
        SetOf(this, centre.y / length, true);
        break;
    case ScrollbarDirection::TopToBottom:
        SetOf(this, 1.0f - centre.y / length, true);
        break;
    }
}

// The reversal is not applied: a press below or left of the handle lowers the raw value.
void Scrollbar::PageTowards(PointerEventRecord* eventData)
{
    // Paging pauses once the handle lies under the pointer, so a held press does not carry it
    // past.
    if (!Object::op_Implicit(m_HandleRect)
        || RectTransformUtility::RectangleContainsScreenPoint(
            m_HandleRect, eventData->GetPosition(), eventData->GetEnterCamera()))
        return;
    Vector2 local {};
    if (!RectTransformUtility::ScreenPointToLocalPoint(
            m_HandleRect, eventData->GetPosition(), eventData->GetPressCamera(), &local))
        return;
    // Local coordinates start at the handle's pivot, so the sign tells which side was pressed.
    const float coordinate = GetAxis() == ScrollbarAxis::Horizontal ? local.x : local.y;
    // One page is the handle's own size: from 0.5 with size 0.2 the value goes to 0.3 or 0.7.
    SetOf(this, coordinate < 0.0f ? ValueOf(this) - m_Size : ValueOf(this) + m_Size, true);
}

managed::IEnumerator* Scrollbar::ClickRepeat(PointerEventRecord* eventData)
{
    auto* routine = managed::New<ScrollbarClickRepeat>();
    routine->owner = this;
    // Keeps the event record itself, not a copied position, so each pass reads the position the
    // record holds then.
    routine->eventData = eventData;
    return reinterpret_cast<managed::IEnumerator*>(routine);
}

void Scrollbar::HandleInitializeDrag(PointerEventRecord* eventData)
{
    // Dragging starts with the first movement instead of waiting for the usual threshold distance.
    eventData->SetUseDragThreshold(false);
}

void Scrollbar::HandleBeginDrag(PointerEventRecord* eventData)
{
    // Cleared before the checks, so paging ends even when the drag itself is refused.
    m_PointerDownNotDragging = false;
    if (!MayDrag(eventData) || !Object::op_Implicit(m_ContainerRect))
        return;
    // Stays zero when the drag begins off the handle, which then centres itself on the pointer.
    m_Offset = {0.0f, 0.0f};
    Vector2 local {};
    if (RectTransformUtility::RectangleContainsScreenPoint(
            m_HandleRect, eventData->GetPosition(), eventData->GetEnterCamera())
        && RectTransformUtility::ScreenPointToLocalPoint(
            m_HandleRect, eventData->GetPosition(), eventData->GetPressCamera(), &local))
    {
        const Vector2 centre = m_HandleRect->get_rect().GetCenter();
        // Remembers where the handle was grabbed so that it does not jump: held 5 units right of
        // its centre, it stays 5 units behind the pointer.
        m_Offset = Vector2::op_Subtraction(local, centre);
    }
}

void Scrollbar::HandleDrag(PointerEventRecord* eventData)
{
    if (MayDrag(eventData) && Object::op_Implicit(m_ContainerRect))
        UpdateDrag(eventData);
}

void Scrollbar::HandlePointerDown(PointerEventRecord* eventData)
{
    if (!MayDrag(eventData))
        return;
    Selectable::HandlePointerDown(eventData);
    // Set before the coroutine starts, because its first test would otherwise end it at once.
    m_PointerDownNotDragging = true;
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(eventData));
}

void Scrollbar::HandlePointerUp(PointerEventRecord* eventData)
{
    Selectable::HandlePointerUp(eventData);
    // Done for any button and state. The coroutine is not stopped here; it sees the flag on its
    // next pass and finishes itself.
    m_PointerDownNotDragging = false;
}

void Scrollbar::HandleMove(NavigationEventData* eventData)
{
    // A bar that cannot be changed leaves the move to the base class, so focus can still pass on.
    if (!IsActiveComponent(this) || !CanInteractOf(this))
    {
        Selectable::HandleMove(eventData);
        return;
    }
    const MoveDirection direction = eventData->GetMoveDirection();
    if (direction == MoveDirection::None)
        return;
    const int32_t sign = AxisStepSign(this, direction, GetAxis() == ScrollbarAxis::Horizontal, IsReversed());
    // A zero sign means the move is not a value step for this bar, so it is treated as ordinary
    // navigation.
    if (sign != 0)
        SetOf(this, ValueOf(this) + float(sign) * GetStepSize(), true);
    else
        Selectable::HandleMove(eventData);
}

// Under automatic navigation moves along the bar's own axis change its value instead of leaving it.
Selectable* Scrollbar::NeighbourLeft()
{
    // Only automatic mode is caught; in the other modes, including explicit targets, the base
    // lookup answers.
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == ScrollbarAxis::Horizontal)
        return nullptr;
    return Selectable::NeighbourLeft();
}

Selectable* Scrollbar::NeighbourRight()
{
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == ScrollbarAxis::Horizontal)
        return nullptr;
    return Selectable::NeighbourRight();
}

Selectable* Scrollbar::NeighbourUp()
{
    // A horizontal bar can still be left upwards or downwards, since these moves do not change its
    // value.
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == ScrollbarAxis::Vertical)
        return nullptr;
    return Selectable::NeighbourUp();
}

Selectable* Scrollbar::NeighbourDown()
{
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == ScrollbarAxis::Vertical)
        return nullptr;
    return Selectable::NeighbourDown();
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Applies clamping and steps to the loaded value without firing the event. Set may return
    // early, so the redraw follows separately.
    SetOf(this, m_Value, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange()
{
    ComponentBase::OnRectTransformDimensionsChange();
    // Size changes can arrive while the bar is disabled; drawing then would claim the anchors that
    // OnDisable released. OnEnable redraws anyway.
    if (IsActiveComponent(this))
        UpdateVisuals();
}

float Scrollbar::ValueOf(Scrollbar* scrollbar)
{
    // Dispatches through the runtime's virtual slot so that an override in a derived script class
    // is honoured; a direct C++ call would bypass it. The two helpers below do the same.
    return managed::CallVirtual<&Scrollbar::GetValue>(scrollbar);
}

void Scrollbar::SetValueOf(Scrollbar* scrollbar, float value)
{
    managed::CallVirtual<&Scrollbar::SetValue>(scrollbar, value);
}

void Scrollbar::SetOf(Scrollbar* scrollbar, float input, bool sendCallback)
{
    managed::CallVirtual<&Scrollbar::Set>(scrollbar, input, sendCallback);
}

bool ScrollbarClickRepeat::MoveNext()
{
    // A null owner marks a finished routine, so further calls keep returning false.
    if (owner == nullptr || !owner->m_PointerDownNotDragging)
    {
        if (owner != nullptr)
            owner->m_PointerDownRepeat = nullptr;
        owner = nullptr;
        return false;
    }
    // The first pass pages straight away; each later one pages again if the button is still held
    // off the handle.
    owner->PageTowards(eventData);
    return true;
}

managed::Object* ScrollbarClickRepeat::get_Current()
{
    // Waiting for the end of the frame limits paging to one step per frame.
    return owner != nullptr ? managed::New<WaitForEndOfFrame>() : nullptr;
}

void ScrollbarClickRepeat::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "Specified method is not supported.");
}

RADIR_MANAGED_ENUM(ScrollbarDirection, kWidgetsNamespace, "ScrollbarDirection")
RADIR_MANAGED_ENUM(ScrollbarAxis, kWidgetsNamespace, "ScrollbarAxis")

RADIR_MANAGED_CLASS(ScrollbarValueEvent, Events::SerializableEvent<float>, kWidgetsNamespace, "ScrollbarValueEvent")
{
    // Lets the event's listeners be saved with the scrollbar's m_OnValueChanged field.
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(Scrollbar, Selectable, kWidgetsNamespace, "Scrollbar")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Scrollbar", 34>);
    // The event system finds drag handlers through these interfaces, so the handler methods alone
    // would not be called.
    builder.AddInterface<BeginDragHandler>();
    builder.AddInterface<DragHandler>();
    builder.AddInterface<InitializeDragHandler>();
    builder.AddInterface<CanvasElement>();
    RADIR_FIELD(m_HandleRect).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Direction).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Value).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Size).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_NumberOfSteps).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_OnValueChanged).Private().Attribute<SerializeField>();
    // Working state is not saved: OnEnable rebuilds the container and the anchor claim, and
    // pointer events set the rest.
    RADIR_FIELD(m_ContainerRect).Private().NotSerialized();
    RADIR_FIELD(m_Offset).Private().NotSerialized();
    RADIR_FIELD(m_Tracker).Private().NotSerialized();
    RADIR_FIELD(m_PointerDownRepeat).Private().NotSerialized();
    RADIR_FIELD(m_PointerDownNotDragging).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetHandleRect);
    RADIR_METHOD(SetHandleRect);
    RADIR_METHOD(GetDirection);
    RADIR_METHOD(SetDirectionValue);
    // This, SetValue and Set must stay virtual, as the helpers that call them go through their
    // slots.
    RADIR_METHOD(GetValue).Virtual();
    RADIR_METHOD(SetValue).Virtual();
    RADIR_METHOD(GetSize);
    RADIR_METHOD(SetSize);
    RADIR_METHOD(GetNumberOfSteps);
    RADIR_METHOD(SetNumberOfSteps);
    RADIR_METHOD(GetValueChangedEvent);
    RADIR_METHOD(SetValueChangedEvent);
    RADIR_METHOD(GetStepSize).Private();
    RADIR_METHOD(GetAxis).Private();
    RADIR_METHOD(IsReversed).Private();
    RADIR_METHOD(Set).Family().Virtual();
    RADIR_METHOD(SetDirection);
    RADIR_METHOD(UpdateCachedReferences).Private();
    RADIR_METHOD(UpdateVisuals).Private();
    RADIR_METHOD(MayDrag).Private();
    RADIR_METHOD(UpdateDrag).Private();
    RADIR_METHOD(PageTowards).Private();
    RADIR_METHOD(ClickRepeat).Family();
    RADIR_METHOD(HandleInitializeDrag).Virtual();
    RADIR_METHOD(HandleBeginDrag).Virtual();
    RADIR_METHOD(HandleDrag).Virtual();
    RADIR_METHOD(HandlePointerDown).Override();
    RADIR_METHOD(HandlePointerUp).Override();
    RADIR_METHOD(HandleMove).Override();
    RADIR_METHOD(NeighbourLeft).Override();
    RADIR_METHOD(NeighbourRight).Override();
    RADIR_METHOD(NeighbourUp).Override();
    RADIR_METHOD(NeighbourDown).Override();
    RADIR_METHOD(Rebuild).Virtual();
    RADIR_METHOD(LayoutComplete).Virtual();
    RADIR_METHOD(GraphicUpdateComplete).Virtual();
    RADIR_METHOD(IsDestroyed).Virtual();
    RADIR_METHOD(GetTransform).Virtual();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnRectTransformDimensionsChange).Family().Override();
}

RADIR_MANAGED_CLASS(ScrollbarClickRepeat, managed::Object, kWidgetsNamespace, "ScrollbarClickRepeat")
{
    builder.Sealed();
    // ClickRepeat casts the routine to this interface, so the cast relies on this registration.
    builder.AddInterface<managed::IEnumerator>();
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(eventData).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
    RADIR_METHOD(Dispose);
}
} // namespace RadirEngine::UI
