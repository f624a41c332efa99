/*
 * Declares the scroll view component, its movement and bar options and the event it raises. The
 * fields fall into saved settings, followed by working state that starts at
 * m_PointerStartLocalCursor. Input handlers and LateUpdate change the content's position, the
 * bounds methods measure the result, and the bar and layout methods react to it. Property setters
 * either only store or also request a layout pass, and the two groups are kept apart below.
 */
#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>

namespace RadirEngine
{
// Only pointers to this type appear here, so the declaration is enough and the full header is
// included by the source file.
struct RectTransform;
}

namespace RadirEngine::UI
{
struct PointerEventRecord;
struct Scrollbar;

// Unrestricted makes CalculateOffset return zero. Elastic allows an overshoot and springs back
// from it, while Clamped cuts each move off at the limit.
enum class ScrollMovement : int32_t
{
    Unrestricted = 0,
    Elastic = 1,
    Clamped = 2,
};
RADIR_MANAGED_TYPE(ScrollMovement);

// Chosen separately for each bar. Only the last mode also changes the size of the viewport.
enum class ScrollbarVisibility : int32_t
{
    Permanent = 0,
    AutoHide = 1,
    AutoHideAndExpandViewport = 2,
};
RADIR_MANAGED_TYPE(ScrollbarVisibility);

// Fired with the normalized position.
struct ScrollPositionEvent : Events::SerializableEvent<Vector2>
{
    // Adds nothing to the base constructor, but gives the class one of its own to register.
    void Construct() { SerializableEvent<Vector2>::Construct(); }
    static ScrollPositionEvent* New();
};
RADIR_MANAGED_TYPE(ScrollPositionEvent);

// Moves a content rect inside a viewport by drag and wheel: unrestricted, elastic (pulled past
// the limits against a rubber band, springing back) or clamped, with inertia after release. Its
// scroll bars show and drive the normalized position; bars set to expand the viewport take their
// room from it only while they are needed. Movement in ScrollRect.cpp, boxes, bars and layout in
// ScrollRectLayout.cpp.
struct ScrollRect : ComponentBase
{
    // Both anchors, the anchored position and the size delta.
    static constexpr int32_t kDrivenViewRect = 16134;
    // The x (y) anchors, anchored position and size delta of a bar.
    static constexpr int32_t kDrivenBarX = 256 | 1024 | 2 | 4096;
    // The two bar masks share no bit and together make up the view mask: 5378 + 10756 = 16134.
    static constexpr int32_t kDrivenBarY = 512 | 2048 | 4 | 8192;

    // May be unset: IsActive is then false, LateUpdate returns at once and input is ignored.
    RectTransform* m_Content;
    bool m_Horizontal;
    bool m_Vertical;
    ScrollMovement m_MovementType;
    // Smoothing time of the spring that returns elastic content to its limit; smaller values pull
    // it back faster. Other movement types do not read it.
    float m_Elasticity;
    bool m_Inertia;
    // Used as a base raised to the frame time. 1 would never slow the content down and 0 would
    // stop it at once.
    float m_DecelerationRate;
    float m_ScrollSensitivity;
    RectTransform* m_Viewport;
    Scrollbar* m_HorizontalScrollbar;
    Scrollbar* m_VerticalScrollbar;
    ScrollbarVisibility m_HorizontalScrollbarVisibility;
    ScrollbarVisibility m_VerticalScrollbarVisibility;
    float m_HorizontalScrollbarSpacing;
    float m_VerticalScrollbarSpacing;
    ScrollPositionEvent* m_OnValueChanged;
    // Set together with m_ContentStartPosition when a drag begins. Both must come from the same
    // moment, since HandleDrag adds the pointer's travel from one to the other.
    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    // Result cached by GetViewRect. Read it through that method, because the field is empty until
    // the first call.
    RectTransform* m_ViewRect;
    // This box and m_ViewBounds are compared edge by edge, so they must be in the same space. They
    // are only as fresh as the last UpdateBounds.
    Bounds m_ContentBounds;
    Bounds m_ViewBounds;
    // In units per second, one component per axis. Dragging measures it, coasting wears it down,
    // and the elastic spring uses it as its current speed.
    Vector2 m_Velocity;
    bool m_Dragging;
    // This and the two bounds after it are the state last reported. LateUpdate compares against
    // them, and a drag's velocity is measured from this position.
    Vector2 m_PrevPosition;
    Bounds m_PrevContentBounds;
    Bounds m_PrevViewBounds;
    // False until a layout pass has run since enabling; while false, movement code forces a canvas
    // update before measuring.
    bool m_HasRebuiltLayout;
    bool m_HorizontalExpand;
    bool m_VerticalExpand;
    float m_HorizontalBarHeight;
    float m_VerticalBarWidth;
    RectTransform* m_Rect;
    RectTransform* m_HorizontalScrollbarRect;
    RectTransform* m_VerticalScrollbarRect;
    DrivenTransformTracker m_Tracker;
    // Four elements, allocated once by Construct so that the array can be reused.
    managed::ArrayOf<Vector3>* m_Corners;

    void Construct();

    // Plain stores.
    RectTransform* GetContent() { return m_Content; }
    // Requests no layout. LateUpdate reads the field anew each frame, so different content is
    // picked up there.
    void SetContent(RectTransform* value) { m_Content = value; }
    bool GetHorizontal() { return m_Horizontal; }
    void SetHorizontal(bool value) { m_Horizontal = value; }
    bool GetVertical() { return m_Vertical; }
    void SetVertical(bool value) { m_Vertical = value; }
    ScrollMovement GetMovementType() { return m_MovementType; }
    void SetMovementType(ScrollMovement value) { m_MovementType = value; }
    float GetElasticity() { return m_Elasticity; }
    void SetElasticity(float value) { m_Elasticity = value; }
    bool GetInertia() { return m_Inertia; }
    void SetInertia(bool value) { m_Inertia = value; }
    float GetDecelerationRate() { return m_DecelerationRate; }
    void SetDecelerationRate(float value) { m_DecelerationRate = value; }
    float GetScrollSensitivity() { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float value) { m_ScrollSensitivity = value; }
    ScrollPositionEvent* GetValueChangedEvent() { return m_OnValueChanged; }
    // The event must not be null, since LateUpdate fires it without a test. Listeners on the
    // replaced event are not carried over.
    void SetValueChangedEvent(ScrollPositionEvent* value) { m_OnValueChanged = value; }
    Vector2 GetVelocity() { return m_Velocity; }
    // Takes effect in the next LateUpdate when no drag is on. With inertia off, it is set back to
    // zero there unless the axis is springing back.
    void SetVelocity(Vector2 value) { m_Velocity = value; }

    // Stores that ask for a layout pass.
    RectTransform* GetViewport() { return m_Viewport; }
    void SetViewport(RectTransform* value);
    Scrollbar* GetHorizontalScrollbar() { return m_HorizontalScrollbar; }
    void SetHorizontalScrollbar(Scrollbar* value);
    Scrollbar* GetVerticalScrollbar() { return m_VerticalScrollbar; }
    void SetVerticalScrollbar(Scrollbar* value);
    ScrollbarVisibility GetHorizontalScrollbarVisibility() { return m_HorizontalScrollbarVisibility; }
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility value);
    ScrollbarVisibility GetVerticalScrollbarVisibility() { return m_VerticalScrollbarVisibility; }
    void SetVerticalScrollbarVisibility(ScrollbarVisibility value);
    float GetHorizontalScrollbarSpacing() { return m_HorizontalScrollbarSpacing; }
    void SetHorizontalScrollbarSpacing(float value);
    float GetVerticalScrollbarSpacing() { return m_VerticalScrollbarSpacing; }
    void SetVerticalScrollbarSpacing(float value);

    RectTransform* GetViewRect();
    RectTransform* GetRectTransform();
    bool IsActive();
    // Ends coasting only. Elastic content outside its limits still springs back, because
    // LateUpdate also acts on a non-zero offset.
    void StopMovement() { m_Velocity = {0.0f, 0.0f}; }

    Vector2 GetNormalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float GetHorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float GetVerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    void SetNormalizedPositionOnAxis(float value, int32_t axis);
    bool HorizontalScrollingNeeded();
    bool VerticalScrollingNeeded();

    // Movement (ScrollRect.cpp).
    void SetContentAnchoredPosition(Vector2 position);
    // Through the class's slots, so that a derived scroll view's overrides run.
    static void SetContentAnchoredPositionOf(ScrollRect* scroll, Vector2 position);
    static void SetNormalizedPositionOnAxisOf(ScrollRect* scroll, float value, int32_t axis);
    Vector2 CalculateOffset(Vector2 delta);
    // Static and free of state: the same overshoot and view size give the same result.
    static float RubberDelta(float overStretching, float viewSize);
    void EnsureLayoutHasRebuilt();
    void LateUpdate();

    void HandleInitializeDrag(PointerEventRecord* eventData);
    void HandleBeginDrag(PointerEventRecord* eventData);
    void HandleDrag(PointerEventRecord* eventData);
    void HandleEndDrag(PointerEventRecord* eventData);
    void HandleScroll(PointerEventRecord* eventData);

    // Boxes, bars and viewport layout (ScrollRectLayout.cpp).
    void Rebuild(CanvasUpdateStage stage);
    // Nothing to do at the end of a layout or graphic pass, but the canvas element interface needs
    // the methods to exist.
    void LayoutComplete() { }
    void GraphicUpdateComplete() { }
    // Forwards to the base so that this class has a method of its own to register for the
    // interface.
    bool IsDestroyed() { return ComponentBase::IsDestroyed(); }
    Transform* GetTransform() { return get_transform(); }
    void CalculateInputHorizontal() { }
    void CalculateInputVertical() { }
    // These sizes are constants that do not depend on the content, so content growing inside the
    // view does not change what the scroll view reports to a surrounding layout.
    float MinWidth() { return -1.0f; }
    float PreferredWidth() { return -1.0f; }
    float FlexibleWidth() { return -1.0f; }
    float MinHeight() { return -1.0f; }
    float PreferredHeight() { return -1.0f; }
    float FlexibleHeight() { return -1.0f; }
    int32_t Priority() { return -1; }
    void SetLayoutHorizontal();
    void SetLayoutVertical();
    void SetDirty();
    void SetDirtyCaching();

    void UpdateCachedData();
    Bounds GetBounds();
    void UpdateBounds();
    void UpdatePrevData();
    void UpdateScrollbars(Vector2 offset);
    void UpdateScrollbarVisibility();
    void UpdateScrollbarLayout();
    void MeasureViewAndContent();
    float NormalizedPositionOn(int32_t axis);

    void OnEnable();
    void OnDisable();
    // A resize changes no reference, only sizes, so the lighter SetDirty is enough.
    void OnRectTransformDimensionsChange() { SetDirty(); }

    // Adding and removing must be paired for each bar and axis: the setters do so when a bar is
    // replaced, OnEnable and OnDisable when the component is switched.
    void ListenTo(Scrollbar* bar, int32_t axis, bool adding);
};
RADIR_MANAGED_TYPE(ScrollRect);
} // namespace RadirEngine::UI
