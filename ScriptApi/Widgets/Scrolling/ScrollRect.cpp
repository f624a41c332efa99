/*
 * Moves the content of a scroll view and registers its classes with the scripting runtime. Drag
 * and wheel handlers turn pointer input into a wanted anchored position, correct it with
 * CalculateOffset and pass it to the virtual position setter. LateUpdate then does the per-frame
 * work: it springs or coasts the content when no drag is on, derives velocity from the movement
 * when one is, and notifies bars and listeners of changes. Scroll bars feed back through the
 * normalized-position setters. These paths share m_Velocity and the measured bounds, so the bounds
 * must be refreshed before an offset is calculated.
 */
#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Layout/LayoutInterfaces.h"
#include "ScriptApi/Widgets/Layout/LayoutRebuildEntry.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <cmath>
#include <limits>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
// Returns a reference, so a caller can write one component of the vector in place. Axis 0 is x;
// any other value selects y.
float& OnAxis(Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
} // namespace

// Allocation and construction are separate steps, so an event should be obtained here rather than
// allocated directly.
ScrollPositionEvent* ScrollPositionEvent::New()
{
    auto* event = Events::AllocateObject<ScrollPositionEvent>();
    event->Construct();
    return event;
}

// Sets the defaults before running the base constructor, the order in which C# field initializers
// run.
void ScrollRect::Construct()
{
    m_Horizontal = true;
    m_Vertical = true;
    m_MovementType = ScrollMovement::Elastic;
    m_Elasticity = 0.1f;
    m_Inertia = true;
    // The share of velocity left after one second of coasting, so a smaller value stops the
    // content sooner.
    m_DecelerationRate = 0.135f;
    m_ScrollSensitivity = 1.0f;
    m_OnValueChanged = ScrollPositionEvent::New();
    m_Corners = managed::ArrayOf<Vector3>::New(4);
    ComponentBase::Construct();
}

// Replacing the viewport changes which rect the content is measured against, hence the request for
// a new layout.
void ScrollRect::SetViewport(RectTransform* value)
{
    m_Viewport = value;
    SetDirtyCaching();
}

// A listener is the delegate of this component's per-axis setter, so removing one made afresh
// finds the one added earlier (same target, same method).
void ScrollRect::ListenTo(Scrollbar* bar, int32_t axis, bool adding)
{
    // The setter is looked up by name, so these strings must match the RADIR_METHOD entries at the
    // end of the file. Renaming a setter means changing both places.
    const char* name = axis == 0 ? "SetHorizontalNormalizedPosition" : "SetVerticalNormalizedPosition";
    const managed::Method* method = GetClass()->FindMethod(name, 1, managed::kSearchInstanceOnly);
    auto* action = static_cast<ScrollbarValueEvent::Action*>(
        managed::CreateDelegate(managed::ClassOf<ScrollbarValueEvent::Action>(), this, method));
    if (adding)
        bar->GetValueChangedEvent()->AddRuntimeListener(action);
    else
        bar->GetValueChangedEvent()->RemoveRuntimeListener(action);
}

// The old bar must lose its listener before the field is overwritten, or it would go on moving
// this content with nothing left here to detach it. Passing the same bar again removes and re-adds
// the listener. A null value just detaches the old bar.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* value)
{
    if (Object::op_Implicit(m_HorizontalScrollbar))
        ListenTo(m_HorizontalScrollbar, 0, false);
    m_HorizontalScrollbar = value;
    if (Object::op_Implicit(m_HorizontalScrollbar))
        ListenTo(m_HorizontalScrollbar, 0, true);
    SetDirtyCaching();
}

// Same order as for the horizontal bar: detach the old one, store, attach the new one. Only the
// axis passed to ListenTo differs, and it selects the vertical setter.
void ScrollRect::SetVerticalScrollbar(Scrollbar* value)
{
    if (Object::op_Implicit(m_VerticalScrollbar))
        ListenTo(m_VerticalScrollbar, 1, false);
    m_VerticalScrollbar = value;
    if (Object::op_Implicit(m_VerticalScrollbar))
        ListenTo(m_VerticalScrollbar, 1, true);
    SetDirtyCaching();
}

void ScrollRect::SetHorizontalScrollbarVisibility(ScrollbarVisibility value)
{
    m_HorizontalScrollbarVisibility = value;
    SetDirtyCaching();
}

void ScrollRect::SetVerticalScrollbarVisibility(ScrollbarVisibility value)
{
    m_VerticalScrollbarVisibility = value;
    SetDirtyCaching();
}

// Spacing changes no object reference, so the plain SetDirty is used here instead of
// SetDirtyCaching.
void ScrollRect::SetHorizontalScrollbarSpacing(float value)
{
    m_HorizontalScrollbarSpacing = value;
    SetDirty();
}

void ScrollRect::SetVerticalScrollbarSpacing(float value)
{
    m_VerticalScrollbarSpacing = value;
    SetDirty();
}

// Without a viewport the scroll view's own rect is the window; on a plain transform that is a
// cast error.
RectTransform* ScrollRect::GetViewRect()
{
    // Tries the cached rect, then the assigned viewport, then the component's own transform, and
    // keeps the first that passes the object test. Later calls stop at the cached rect for as long
    // as it still passes.
    if (!Object::op_Implicit(m_ViewRect))
        m_ViewRect = m_Viewport;
    if (!Object::op_Implicit(m_ViewRect))
        m_ViewRect = CastTo<RectTransform>(get_transform());
    return m_ViewRect;
}

// Looked up on first use and kept; the component search is repeated only if the cached reference
// no longer passes the object test.
RectTransform* ScrollRect::GetRectTransform()
{
    if (!Object::op_Implicit(m_Rect))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

// Having content is part of being active. The drag and wheel handlers rely on this: after the
// check they use m_Content without testing it again.
bool ScrollRect::IsActive()
{
    return ComponentBase::IsActive() && Object::op_Implicit(m_Content);
}

Vector2 ScrollRect::GetNormalizedPosition()
{
    return {GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()};
}

// Applies x and then y as two separate moves, each through the virtual setter, so an override sees
// one call per axis.
void ScrollRect::SetNormalizedPosition(Vector2 value)
{
    SetNormalizedPositionOnAxisOf(this, value.x, 0);
    SetNormalizedPositionOnAxisOf(this, value.y, 1);
}

// Also the target of the horizontal bar's listener, which finds it by name in ListenTo, so it must
// keep a single float parameter.
void ScrollRect::SetHorizontalNormalizedPosition(float value)
{
    SetNormalizedPositionOnAxisOf(this, value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float value)
{
    SetNormalizedPositionOnAxisOf(this, value, 1);
}

// Takes the scroll view as an argument and dispatches on its runtime class. Calling
// SetNormalizedPositionOnAxis directly from C++ would run this class's body even for a derived
// scroll view.
void ScrollRect::SetNormalizedPositionOnAxisOf(ScrollRect* scroll, float value, int32_t axis)
{
    managed::CallVirtual<&ScrollRect::SetNormalizedPositionOnAxis>(scroll, value, axis);
}

void ScrollRect::SetContentAnchoredPositionOf(ScrollRect* scroll, Vector2 position)
{
    managed::CallVirtual<&ScrollRect::SetContentAnchoredPosition>(scroll, position);
}

// Places the content so that the given share of its hidden length lies before the view's minimum
// edge: 0 lines up the left or bottom edges, 1 the right or top edges. The value is not limited to
// that range here. Unlike SetContentAnchoredPosition, it does not look at m_Horizontal or
// m_Vertical, so a bar can move an axis that dragging cannot.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int32_t axis)
{
    // Layout first, bounds second: the sizes and edges read below come from these bounds, and
    // stale ones would put the content in the wrong place.
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (!Object::op_Implicit(m_Content))
        return;
    const Vector3 contentSize = m_ContentBounds.get_size();
    const Vector3 viewSize = m_ViewBounds.get_size();
    const float hidden = axis == 0 ? contentSize.x - viewSize.x : contentSize.y - viewSize.y;
    const float viewMin = axis == 0 ? m_ViewBounds.get_min().x : m_ViewBounds.get_min().y;
    const float contentMin = axis == 0 ? m_ContentBounds.get_min().x : m_ContentBounds.get_min().y;
    // With a view from 0 to 100 and content 300 long, 200 is hidden. A value of 0.25 puts the
    // content's minimum edge at 0 - 0.25 * 200 = -50.
    const float contentMinTarget = viewMin - value * hidden;
    Vector3 local = m_Content->get_localPosition();
    float& along = axis == 0 ? local.x : local.y;
    // Only the distance between the wanted and the measured edge is added, so the content's pivot
    // and anchors need not be known. If the edge is at -20 and should be at -50, the local
    // position drops by 30.
    const float newLocal = along + contentMinTarget - contentMin;
    // Moves of 0.01 or less are dropped, which also keeps a bar and the content from nudging each
    // other over rounding. Written as a negated comparison so that a NaN result returns here too
    // instead of reaching the transform.
    if (!(std::fabs(along - newLocal) > 0.01f))
        return;
    along = newLocal;
    m_Content->set_localPosition(local);
    // An explicit position ends coasting on this axis, otherwise LateUpdate would carry the
    // content on from it. The other axis keeps its velocity.
    OnAxis(m_Velocity, axis) = 0.0f;
    UpdateBounds();
}

// The common end of dragging, wheel scrolling, springing and coasting. A disabled axis gets its
// current value back, so callers may pass a full vector without checking the axes. The content
// must exist, which callers check beforehand.
void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    const Vector2 current = m_Content->get_anchoredPosition();
    if (!m_Horizontal)
        position.x = current.x;
    if (!m_Vertical)
        position.y = current.y;
    // An unchanged position skips both the transform write and the measuring that would follow it.
    if (!Vector2::op_Inequality(position, current))
        return;
    m_Content->set_anchoredPosition(position);
    UpdateBounds();
}

// The correction that would bring the content, moved by delta, back within the view. Content
// smaller than the view is padded to its size, so at most one edge of an axis can be out.
Vector2 ScrollRect::CalculateOffset(Vector2 delta)
{
    Vector2 offset {0.0f, 0.0f};
    // Unrestricted content has no limits, so a zero correction makes the callers' spring and clamp
    // steps do nothing.
    if (m_MovementType == ScrollMovement::Unrestricted)
        return offset;
    const Vector3 contentMin = m_ContentBounds.get_min();
    const Vector3 contentMax = m_ContentBounds.get_max();
    const Vector3 viewMin = m_ViewBounds.get_min();
    const Vector3 viewMax = m_ViewBounds.get_max();
    // With a view from 0 to 100 and content from -50 to 250, a delta of 80 puts the left edge at
    // 30, a gap of 30 inside the view, so the offset is -30. A delta of -80 gives -130 to 170,
    // which still covers the view, so the offset stays 0. A disabled axis also stays 0.
    if (m_Horizontal)
    {
        const float min = contentMin.x + delta.x;
        const float max = contentMax.x + delta.x;
        if (min > viewMin.x)
            offset.x = viewMin.x - min;
        else if (max < viewMax.x)
            offset.x = viewMax.x - max;
    }
    if (m_Vertical)
    {
        const float min = contentMin.y + delta.y;
        const float max = contentMax.y + delta.y;
        if (max < viewMax.y)
            offset.y = viewMax.y - max;
        else if (min > viewMin.y)
            offset.y = viewMin.y - min;
    }
    return offset;
}

// Grows like 0.55 x over for small overshoots and never reaches the view size.
float ScrollRect::RubberDelta(float overStretching, float viewSize)
{
    // For a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5, with the sign
    // of the input put back by the last factor. An overshoot and a view size that are both zero
    // would give 0 / 0, so HandleDrag calls this only for non-zero offsets.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize
        * Mathf::SignOf(overStretching);
}

// Only outside the layout stages: a forced update from inside them would re-enter the queue.
void ScrollRect::EnsureLayoutHasRebuilt()
{
    // OnDisable clears m_HasRebuiltLayout, so the first movement after enabling again brings the
    // layout up to date before anything is measured. Once the flag is set, the call costs only
    // this test.
    if (!m_HasRebuiltLayout && !CanvasRebuildQueue::IsRebuildingLayout())
        Canvas::ForceUpdateCanvases();
}

// Stops coasting content as soon as the left button starts a possible drag, before any movement.
// Other buttons leave the velocity alone.
void ScrollRect::HandleInitializeDrag(PointerEventRecord* eventData)
{
    if (eventData->GetButton() == PointerButton::Left)
        m_Velocity = {0.0f, 0.0f};
}

// Records the two starting points of a drag: the pointer in the view's local space and the
// content's anchored position. HandleDrag works from these each time rather than adding up small
// steps, so rounding errors do not build up.
void ScrollRect::HandleBeginDrag(PointerEventRecord* eventData)
{
    if (eventData->GetButton() != PointerButton::Left || !IsActive())
        return;
    UpdateBounds();
    m_PointerStartLocalCursor = {0.0f, 0.0f};
    RectTransformUtility::ScreenPointToLocalPoint(
        GetViewRect(), eventData->GetPosition(), eventData->GetPressCamera(), &m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
}

// Does not ask IsActive, so a drag still ends if the content was removed or the component went
// inactive meanwhile. The velocity is left as it is, for LateUpdate to coast on.
void ScrollRect::HandleEndDrag(PointerEventRecord* eventData)
{
    if (eventData->GetButton() == PointerButton::Left)
        m_Dragging = false;
}

void ScrollRect::HandleDrag(PointerEventRecord* eventData)
{
    if (eventData->GetButton() != PointerButton::Left || !IsActive())
        return;
    // A pointer that cannot be mapped onto the view's plane leaves the content where it is for
    // this event.
    Vector2 local {};
    if (!RectTransformUtility::ScreenPointToLocalPoint(
            GetViewRect(), eventData->GetPosition(), eventData->GetPressCamera(), &local))
        return;
    UpdateBounds();
    Vector2 position
        = Vector2::op_Addition(m_ContentStartPosition, Vector2::op_Subtraction(local, m_PointerStartLocalCursor));
    // The bounds describe the content where it is now, so the offset needs the step from the
    // current anchored position, not the distance from the start of the drag.
    const Vector2 offset = CalculateOffset(Vector2::op_Subtraction(position, m_Content->get_anchoredPosition()));
    // Brings the position exactly to the limit. Clamped movement stops there; elastic movement
    // gives part of the overshoot back below.
    position = Vector2::op_Addition(position, offset);
    if (m_MovementType == ScrollMovement::Elastic)
    {
        const Vector3 viewSize = m_ViewBounds.get_size();
        // The offset points back toward the view, so subtracting its damped form moves the content
        // outward again. Pulled 30 past the limit of a 100 wide view, the offset is -30 and the
        // content ends about 14.2 past it.
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPositionOf(this, position);
}

// Moves the content by the wheel delta times the sensitivity. Only clamped movement is corrected
// at once; elastic content may pass its limit here and is pulled back by LateUpdate.
void ScrollRect::HandleScroll(PointerEventRecord* eventData)
{
    if (!IsActive())
        return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData->GetScrollDelta();
    // Turns the wheel's vertical direction around, so a positive scroll delta lowers the content's
    // anchored y.
    delta.y = -delta.y;
    // With a single enabled axis, the stronger of the two deltas drives it, so a sideways wheel
    // can scroll a vertical list. A scroll of (3, 1) becomes (3, -1) and then (0, 3).
    if (m_Vertical && !m_Horizontal)
    {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 anchored = m_Content->get_anchoredPosition();
    Vector2 position = Vector2::op_Addition(anchored, Vector2::op_Multiply(delta, m_ScrollSensitivity));
    if (m_MovementType == ScrollMovement::Clamped)
        position = Vector2::op_Addition(position, CalculateOffset(Vector2::op_Subtraction(position, anchored)));
    SetContentAnchoredPositionOf(this, position);
    UpdateBounds();
}

// Runs the frame in a fixed order: layout, bar visibility, bounds, movement, velocity measurement,
// notification. Each step reads what the earlier ones left, with bar visibility settled before the
// bounds are measured.
void ScrollRect::LateUpdate()
{
    if (!Object::op_Implicit(m_Content))
        return;
    EnsureLayoutHasRebuilt();
    UpdateScrollbarVisibility();
    UpdateBounds();
    // Unscaled time lets scrolling go on at its normal speed when the game's time scale is lowered
    // or set to zero.
    const float dt = Time::get_unscaledDeltaTime();
    Vector2 offset = CalculateOffset({0.0f, 0.0f});
    const Vector2 zero {0.0f, 0.0f};
    const Vector2 anchored = m_Content->get_anchoredPosition();
    // During a drag the pointer owns the position. Otherwise there is work only if the content is
    // outside its limits or still has velocity, so resting content skips the loop.
    if (!m_Dragging && (Vector2::op_Inequality(offset, zero) || Vector2::op_Inequality(m_Velocity, zero)))
    {
        Vector2 position = anchored;
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            float& velocity = OnAxis(m_Velocity, axis);
            const float current = OnAxis(position, axis);
            // Each axis is decided on its own: one can spring back while the other coasts.
            if (m_MovementType == ScrollMovement::Elastic && OnAxis(offset, axis) != 0.0f)
            {
                // The approach starts from the axis's present velocity and its updated speed is
                // stored again, so the spring takes over smoothly from a fling and continues
                // across frames. m_Elasticity is its smoothing time.
                float speed = velocity;
                OnAxis(position, axis) = Mathf::SmoothApproach(current, current + OnAxis(offset, axis), speed,
                    m_Elasticity, std::numeric_limits<float>::infinity(), dt);
                velocity = speed;
            }
            else if (m_Inertia)
            {
                // Raising the rate to dt makes the decay independent of the frame rate. At 0.135,
                // a velocity of 1000 falls to about 367 after half a second and to 135 after a
                // full one, whatever the number of frames.
                velocity *= std::pow(m_DecelerationRate, dt);
                // Multiplying alone would only creep toward zero, so speeds below one unit per
                // second are cut off and the content comes to rest.
                if (std::fabs(velocity) < 1.0f)
                    velocity = 0.0f;
                OnAxis(position, axis) += velocity * dt;
            }
            else
                velocity = 0.0f;
        }
        // With no velocity left on either axis, the loop has not moved the content in a way worth
        // writing, so the setter is skipped.
        if (Vector2::op_Inequality(m_Velocity, zero))
        {
            if (m_MovementType == ScrollMovement::Clamped)
            {
                // Coasting may step over the limit, so the step is checked again. With 4 units
                // left and a velocity of 500 at dt 0.02, the step of 10 gets an offset of -6 and
                // stops at the edge. The new offset is also the one handed to UpdateScrollbars.
                offset = CalculateOffset(Vector2::op_Subtraction(position, anchored));
                position = Vector2::op_Addition(position, offset);
            }
            SetContentAnchoredPositionOf(this, position);
        }
    }
    // A frame of no time (a paused player) has no movement to measure: dividing by it would
    // leave a NaN velocity that never decays.
    if (m_Dragging && m_Inertia && dt > 0.0f)
    {
        const Vector2 moved = Vector2::op_Subtraction(m_Content->get_anchoredPosition(), m_PrevPosition);
        const Vector2 newVelocity = Vector2::op_Division(moved, dt);
        // Blends toward the latest speed instead of taking it over, so one jerky frame does not
        // decide the fling. At dt 0.02 the weight is 0.2: from 0, a measured 500 gives 100.
        m_Velocity = Vector2::Interpolate(m_Velocity, newVelocity, dt * 10.0f);
    }
    // Compares with the saved state rather than tracking who moved what, so a resize, a content
    // change and a move by other code are reported as well. Without a difference, neither the bars
    // nor the listeners are touched.
    if (Bounds::op_Inequality(m_ViewBounds, m_PrevViewBounds)
        || Bounds::op_Inequality(m_ContentBounds, m_PrevContentBounds)
        || Vector2::op_Inequality(m_Content->get_anchoredPosition(), m_PrevPosition))
    {
        UpdateScrollbars(offset);
        m_OnValueChanged->Fire(GetNormalizedPosition());
        UpdatePrevData();
    }
}

// The base class goes first, then the bars are attached, then a layout pass is requested. Each
// attachment made here is undone in OnDisable.
void ScrollRect::OnEnable()
{
    ComponentBase::OnEnable();
    if (Object::op_Implicit(m_HorizontalScrollbar))
        ListenTo(m_HorizontalScrollbar, 0, true);
    if (Object::op_Implicit(m_VerticalScrollbar))
        ListenTo(m_VerticalScrollbar, 1, true);
    // CanvasElement is not a C++ base named by ScrollRect but an interface added in the
    // registration below, so the object pointer itself is passed on as the interface reference.
    CanvasRebuildQueue::RegisterForLayoutRebuild(reinterpret_cast<CanvasElement*>(this));
}

// Leaves the rebuild queue first, then detaches the bars and drops the per-enable state, so
// enabling again starts without old velocity and with layout marked as not yet done.
void ScrollRect::OnDisable()
{
    CanvasRebuildQueue::Unregister(reinterpret_cast<CanvasElement*>(this));
    if (Object::op_Implicit(m_HorizontalScrollbar))
        ListenTo(m_HorizontalScrollbar, 0, false);
    if (Object::op_Implicit(m_VerticalScrollbar))
        ListenTo(m_VerticalScrollbar, 1, false);
    m_HasRebuiltLayout = false;
    // Gives up the tracked rects before the rebuild is requested, so that layout is not computed
    // while this component still claims them.
    m_Tracker.Clear();
    m_Velocity = {0.0f, 0.0f};
    LayoutRebuildEntry::MarkForRebuild(GetRectTransform());
    ComponentBase::OnDisable();
}

RADIR_MANAGED_ENUM(ScrollMovement, kWidgetsNamespace, "ScrollMovement")
RADIR_MANAGED_ENUM(ScrollbarVisibility, kWidgetsNamespace, "ScrollbarVisibility")

RADIR_MANAGED_CLASS(ScrollPositionEvent, Events::SerializableEvent<Vector2>, kWidgetsNamespace, "ScrollPositionEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

// Describes the class to the scripting runtime: its interfaces, fields and methods. Private fields
// marked SerializeField are saved with the component; the runtime state after them is marked
// NotSerialized and is rebuilt while running. A new field or a method that scripts or ListenTo
// must find needs an entry here.
RADIR_MANAGED_CLASS(ScrollRect, ComponentBase, kWidgetsNamespace, "ScrollRect")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Scroll Rect", 37>);
    // The five handler interfaces stand for the pointer events served by the Handle methods; the
    // three after them connect the component to canvas rebuilding and layout.
    builder.AddInterface<InitializeDragHandler>();
    builder.AddInterface<BeginDragHandler>();
    builder.AddInterface<DragHandler>();
    builder.AddInterface<EndDragHandler>();
    builder.AddInterface<ScrollHandler>();
    builder.AddInterface<CanvasElement>();
    builder.AddInterface<ILayoutSizeSource>();
    builder.AddInterface<ILayoutGroupDriver>();
    RADIR_FIELD(m_Content).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Horizontal).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Vertical).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_MovementType).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Elasticity).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Inertia).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_DecelerationRate).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_ScrollSensitivity).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Viewport).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_HorizontalScrollbar).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_VerticalScrollbar).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_HorizontalScrollbarVisibility).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_VerticalScrollbarVisibility).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_HorizontalScrollbarSpacing).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_VerticalScrollbarSpacing).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_OnValueChanged).Private().Attribute<SerializeField>();
    // From here on the fields are working state: drag start, measured boxes, velocity,
    // previous-frame copies and cached references.
    RADIR_FIELD(m_PointerStartLocalCursor).Private().NotSerialized();
    RADIR_FIELD(m_ContentStartPosition).Family().NotSerialized();
    RADIR_FIELD(m_ViewRect).Private().NotSerialized();
    RADIR_FIELD(m_ContentBounds).Family().NotSerialized();
    RADIR_FIELD(m_ViewBounds).Private().NotSerialized();
    RADIR_FIELD(m_Velocity).Private().NotSerialized();
    RADIR_FIELD(m_Dragging).Private().NotSerialized();
    RADIR_FIELD(m_PrevPosition).Private().NotSerialized();
    RADIR_FIELD(m_PrevContentBounds).Private().NotSerialized();
    RADIR_FIELD(m_PrevViewBounds).Private().NotSerialized();
    RADIR_FIELD(m_HasRebuiltLayout).Private().NotSerialized();
    RADIR_FIELD(m_HorizontalExpand).Private().NotSerialized();
    RADIR_FIELD(m_VerticalExpand).Private().NotSerialized();
    RADIR_FIELD(m_HorizontalBarHeight).Private().NotSerialized();
    RADIR_FIELD(m_VerticalBarWidth).Private().NotSerialized();
    RADIR_FIELD(m_Rect).Private().NotSerialized();
    RADIR_FIELD(m_HorizontalScrollbarRect).Private().NotSerialized();
    RADIR_FIELD(m_VerticalScrollbarRect).Private().NotSerialized();
    RADIR_FIELD(m_Tracker).Private().NotSerialized();
    RADIR_FIELD(m_Corners).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetContent);
    RADIR_METHOD(SetContent);
    RADIR_METHOD(GetHorizontal);
    RADIR_METHOD(SetHorizontal);
    RADIR_METHOD(GetVertical);
    RADIR_METHOD(SetVertical);
    RADIR_METHOD(GetMovementType);
    RADIR_METHOD(SetMovementType);
    RADIR_METHOD(GetElasticity);
    RADIR_METHOD(SetElasticity);
    RADIR_METHOD(GetInertia);
    RADIR_METHOD(SetInertia);
    RADIR_METHOD(GetDecelerationRate);
    RADIR_METHOD(SetDecelerationRate);
    RADIR_METHOD(GetScrollSensitivity);
    RADIR_METHOD(SetScrollSensitivity);
    RADIR_METHOD(GetValueChangedEvent);
    RADIR_METHOD(SetValueChangedEvent);
    RADIR_METHOD(GetVelocity);
    RADIR_METHOD(SetVelocity);
    RADIR_METHOD(GetViewport);
    RADIR_METHOD(SetViewport);
    RADIR_METHOD(GetHorizontalScrollbar);
    RADIR_METHOD(SetHorizontalScrollbar);
    RADIR_METHOD(GetVerticalScrollbar);
    RADIR_METHOD(SetVerticalScrollbar);
    RADIR_METHOD(GetHorizontalScrollbarVisibility);
    RADIR_METHOD(SetHorizontalScrollbarVisibility);
    RADIR_METHOD(GetVerticalScrollbarVisibility);
    RADIR_METHOD(SetVerticalScrollbarVisibility);
    RADIR_METHOD(GetHorizontalScrollbarSpacing);
    RADIR_METHOD(SetHorizontalScrollbarSpacing);
    RADIR_METHOD(GetVerticalScrollbarSpacing);
    RADIR_METHOD(SetVerticalScrollbarSpacing);
    RADIR_METHOD(GetViewRect).Family();
    RADIR_METHOD(GetRectTransform).Private();
    RADIR_METHOD(IsActive).Override();
    RADIR_METHOD(StopMovement);
    RADIR_METHOD(GetNormalizedPosition);
    RADIR_METHOD(SetNormalizedPosition);
    RADIR_METHOD(GetHorizontalNormalizedPosition);
    RADIR_METHOD(SetHorizontalNormalizedPosition);
    RADIR_METHOD(GetVerticalNormalizedPosition);
    RADIR_METHOD(SetVerticalNormalizedPosition);
    // Virtual here is what gives the method a slot for CallVirtual, so overrides in derived
    // classes are reached. The same holds for SetContentAnchoredPosition.
    RADIR_METHOD(SetNormalizedPositionOnAxis).Family().Virtual();
    RADIR_METHOD(HorizontalScrollingNeeded).Private();
    RADIR_METHOD(VerticalScrollingNeeded).Private();
    RADIR_METHOD(SetContentAnchoredPosition).Family().Virtual();
    RADIR_METHOD(CalculateOffset).Private();
    RADIR_METHOD(RubberDelta).Private();
    RADIR_METHOD(EnsureLayoutHasRebuilt).Private();
    RADIR_METHOD(LateUpdate).Family().Virtual();
    RADIR_METHOD(HandleInitializeDrag).Virtual();
    RADIR_METHOD(HandleBeginDrag).Virtual();
    RADIR_METHOD(HandleDrag).Virtual();
    RADIR_METHOD(HandleEndDrag).Virtual();
    RADIR_METHOD(HandleScroll).Virtual();
    // These methods implement the canvas element and layout interfaces, so they are registered as
    // virtual even where the body is empty or returns a constant.
    RADIR_METHOD(Rebuild).Virtual();
    RADIR_METHOD(LayoutComplete).Virtual();
    RADIR_METHOD(GraphicUpdateComplete).Virtual();
    RADIR_METHOD(IsDestroyed).Virtual();
    RADIR_METHOD(GetTransform).Virtual();
    RADIR_METHOD(CalculateInputHorizontal).Virtual();
    RADIR_METHOD(CalculateInputVertical).Virtual();
    RADIR_METHOD(MinWidth).Virtual();
    RADIR_METHOD(PreferredWidth).Virtual();
    RADIR_METHOD(FlexibleWidth).Virtual();
    RADIR_METHOD(MinHeight).Virtual();
    RADIR_METHOD(PreferredHeight).Virtual();
    RADIR_METHOD(FlexibleHeight).Virtual();
    RADIR_METHOD(Priority).Virtual();
    RADIR_METHOD(SetLayoutHorizontal).Virtual();
    RADIR_METHOD(SetLayoutVertical).Virtual();
    RADIR_METHOD(SetDirty).Family();
    RADIR_METHOD(SetDirtyCaching).Family();
    RADIR_METHOD(UpdateCachedData).Private();
    RADIR_METHOD(GetBounds).Private();
    RADIR_METHOD(UpdateBounds).Family();
    RADIR_METHOD(UpdatePrevData).Private();
    RADIR_METHOD(UpdateScrollbars).Private();
    RADIR_METHOD(UpdateScrollbarVisibility).Private();
    RADIR_METHOD(UpdateScrollbarLayout).Private();
    RADIR_METHOD(MeasureViewAndContent).Private();
    RADIR_METHOD(NormalizedPositionOn).Private();
    RADIR_METHOD(ListenTo).Private();
    // Family and Override keep the access and the slot of the base class's callbacks, so the
    // engine's calls arrive here and the bodies call the base themselves.
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnRectTransformDimensionsChange).Family().Override();
}
} // namespace RadirEngine::UI
