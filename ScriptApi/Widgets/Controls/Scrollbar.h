#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>

namespace RadirEngine
{
struct Coroutine;
struct RectTransform;
} // namespace RadirEngine

namespace RadirEngine::UI
{
// Which way the value grows.
enum class ScrollbarDirection : int32_t
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};
RADIR_MANAGED_TYPE(ScrollbarDirection);

enum class ScrollbarAxis : int32_t
{
    Horizontal = 0,
    Vertical = 1,
};
RADIR_MANAGED_TYPE(ScrollbarAxis);

// Fired with the new stepped value.
struct ScrollbarValueEvent : Events::SerializableEvent<float>
{
    void Construct() { SerializableEvent<float>::Construct(); }
    static ScrollbarValueEvent* New();
};
RADIR_MANAGED_TYPE(ScrollbarValueEvent);

// A handle sliding in its parent along one axis: the value (0-1) places it, the size (0-1) is its
// length, and an optional number of steps snaps the value. Dragged, paged by holding beside the
// handle, or stepped by directional moves; scroll views both drive and follow it.
struct Scrollbar : Selectable
{
    // Anchor min and max on both axes.
    static constexpr int32_t kDrivenAnchors = 3840;

    RectTransform* m_HandleRect;
    ScrollbarDirection m_Direction;
    float m_Value;
    float m_Size;
    int32_t m_NumberOfSteps;
    ScrollbarValueEvent* m_OnValueChanged;
    RectTransform* m_ContainerRect;
    Vector2 m_Offset;
    DrivenTransformTracker m_Tracker;
    Coroutine* m_PointerDownRepeat;
    bool m_PointerDownNotDragging;

    void Construct();

    RectTransform* GetHandleRect() { return m_HandleRect; }
    void SetHandleRect(RectTransform* value);
    ScrollbarDirection GetDirection() { return m_Direction; }
    void SetDirectionValue(ScrollbarDirection value);
    float GetValue();
    void SetValue(float value) { SetOf(this, value, true); }
    float GetSize() { return m_Size; }
    void SetSize(float value);
    int32_t GetNumberOfSteps() { return m_NumberOfSteps; }
    void SetNumberOfSteps(int32_t value);
    ScrollbarValueEvent* GetValueChangedEvent() { return m_OnValueChanged; }
    void SetValueChangedEvent(ScrollbarValueEvent* value) { m_OnValueChanged = value; }
    float GetStepSize() { return m_NumberOfSteps > 1 ? 1.0f / float(m_NumberOfSteps - 1) : 0.1f; }
    ScrollbarAxis GetAxis()
    {
        return m_Direction == ScrollbarDirection::LeftToRight || m_Direction == ScrollbarDirection::RightToLeft
            ? ScrollbarAxis::Horizontal
            : ScrollbarAxis::Vertical;
    }
    bool IsReversed()
    {
        return m_Direction == ScrollbarDirection::RightToLeft || m_Direction == ScrollbarDirection::TopToBottom;
    }

    void Set(float input, bool sendCallback);
    void SetDirection(ScrollbarDirection direction, bool includeRectLayouts);
    void UpdateCachedReferences();
    void UpdateVisuals();
    bool MayDrag(PointerEventRecord* eventData);
    void UpdateDrag(PointerEventRecord* eventData);
    // One step of the press-repeat: pages toward the pointer when it is beside the handle.
    void PageTowards(PointerEventRecord* eventData);
    managed::IEnumerator* ClickRepeat(PointerEventRecord* eventData);

    void HandleInitializeDrag(PointerEventRecord* eventData);
    void HandleBeginDrag(PointerEventRecord* eventData);
    void HandleDrag(PointerEventRecord* eventData);
    void HandlePointerDown(PointerEventRecord* eventData);
    void HandlePointerUp(PointerEventRecord* eventData);
    void HandleMove(NavigationEventData* eventData);
    Selectable* NeighbourLeft();
    Selectable* NeighbourRight();
    Selectable* NeighbourUp();
    Selectable* NeighbourDown();

    void Rebuild(CanvasUpdateStage /*stage*/) { }
    void LayoutComplete() { }
    void GraphicUpdateComplete() { }
    bool IsDestroyed() { return ComponentBase::IsDestroyed(); }
    Transform* GetTransform() { return get_transform(); }

    void OnEnable();
    void OnDisable();
    void OnRectTransformDimensionsChange();

    // The virtual value accessors.
    static float ValueOf(Scrollbar* scrollbar);
    static void SetValueOf(Scrollbar* scrollbar, float value);
    // The virtual change of the raw value, which every change of the value goes through.
    static void SetOf(Scrollbar* scrollbar, float input, bool sendCallback);
};
RADIR_MANAGED_TYPE(Scrollbar);

// The press-repeat routine: one step at once, then one after each rendered frame, while the
// pointer stays down without dragging.
struct ScrollbarClickRepeat : managed::Object
{
    Scrollbar* owner;
    PointerEventRecord* eventData;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
    void Dispose() { owner = nullptr; }
};
RADIR_MANAGED_TYPE(ScrollbarClickRepeat);
} // namespace RadirEngine::UI
