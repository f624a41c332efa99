#pragma once

#include "ScriptApi/Core/DrivenTransformTracker.h"
#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"
#include "ScriptApi/Widgets/Rebuild/CanvasElement.h"

#include <cstdint>

namespace RadirEngine
{
struct Camera;
struct RectTransform;
struct Transform;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct Image;

// Which way the value grows.
enum class SliderDirection : int32_t
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};
RADIR_MANAGED_TYPE(SliderDirection);

// Fired with the new value.
struct SliderEvent : Events::SerializableEvent<float>
{
    void Construct() { SerializableEvent<float>::Construct(); }
    static SliderEvent* New();
};
RADIR_MANAGED_TYPE(SliderEvent);

// A number between a minimum and a maximum, shown by the anchors of a fill rect and a handle rect,
// dragged with the pointer and stepped by directional moves.
struct Slider : Selectable
{
    // Anchor min and max on both axes: a placed layout child's 16134 without its position and size bits.
    static constexpr int32_t kDrivenAnchors = 3840;

    RectTransform* m_FillRect;
    RectTransform* m_HandleRect;
    SliderDirection m_Direction;
    float m_MinValue;
    float m_MaxValue;
    bool m_WholeNumbers;
    float m_Value;
    SliderEvent* m_OnValueChanged;
    Image* m_FillImage;
    Transform* m_FillTransform;
    RectTransform* m_FillContainerRect;
    Transform* m_HandleTransform;
    RectTransform* m_HandleContainerRect;
    Vector2 m_Offset;
    DrivenTransformTracker m_Tracker;

    void Construct();

    RectTransform* GetFillRect() { return m_FillRect; }
    void SetFillRect(RectTransform* value);
    RectTransform* GetHandleRect() { return m_HandleRect; }
    void SetHandleRect(RectTransform* value);
    SliderDirection GetDirection() { return m_Direction; }
    void SetDirectionValue(SliderDirection value);
    float GetMinimum() { return m_MinValue; }
    void SetMinimum(float value);
    float GetMaximum() { return m_MaxValue; }
    void SetMaximum(float value);
    bool GetWholeNumbers() { return m_WholeNumbers; }
    void SetWholeNumbers(bool value);
    float get_value();
    void set_value(float value) { SetValueOf(this, value, true); }
    float GetNormalizedValue();
    void SetNormalizedValue(float value);
    SliderEvent* GetValueChangedEvent() { return m_OnValueChanged; }
    void SetValueChangedEvent(SliderEvent* value) { m_OnValueChanged = value; }
    float GetStepSize() { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
    int32_t GetAxis()
    {
        return m_Direction == SliderDirection::LeftToRight || m_Direction == SliderDirection::RightToLeft ? 0 : 1;
    }
    bool IsReversed()
    {
        return m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom;
    }

    void SetDirection(SliderDirection direction, bool includeRectLayouts);
    void SetValue(float input, bool notify);
    float ClampValue(float input);
    void CacheParts();
    void ShowValue();
    void DragTo(PointerEventRecord* eventData, Camera* camera);
    bool CanDrag(PointerEventRecord* eventData);

    void HandlePointerDown(PointerEventRecord* eventData);
    void HandleDrag(PointerEventRecord* eventData);
    void HandleInitializeDrag(PointerEventRecord* eventData);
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
    void OnDidApplyAnimationProperties();

    // The virtual value accessors.
    static float ValueOf(Slider* slider);
    static void SetValueOf(Slider* slider, float value);
    // The virtual change of the stored value, which every change of the value goes through.
    static void SetValueOf(Slider* slider, float input, bool notify);
};
RADIR_MANAGED_TYPE(Slider);
} // namespace RadirEngine::UI
