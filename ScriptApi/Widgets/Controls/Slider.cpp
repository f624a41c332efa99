#include "ScriptApi/Widgets/Controls/Slider.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/RectTransformUtility.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Utility/PropertyChangeHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <cmath>

namespace RadirEngine::UI
{
using RadirEngine::Object;

namespace
{
float& Along(Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}

RectTransform* ParentRect(Transform* transform)
{
    Transform* parent = transform->get_parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}
} // namespace

SliderEvent* SliderEvent::New()
{
    auto* event = Events::AllocateObject<SliderEvent>();
    event->Construct();
    return event;
}

void Slider::Construct()
{
    m_MaxValue = 1.0f;
    m_OnValueChanged = SliderEvent::New();
    Selectable::Construct();
}

void Slider::SetFillRect(RectTransform* value)
{
    if (!PropertyChangeHelper::StoreReferenceIfChanged(m_FillRect, value))
        return;
    CacheParts();
    ShowValue();
}

void Slider::SetHandleRect(RectTransform* value)
{
    if (!PropertyChangeHelper::StoreReferenceIfChanged(m_HandleRect, value))
        return;
    CacheParts();
    ShowValue();
}

void Slider::SetDirectionValue(SliderDirection value)
{
    if (PropertyChangeHelper::StoreValueIfChanged(m_Direction, value))
        ShowValue();
}

// A NaN range would make every later value NaN; it is refused like an unchanged one.
void Slider::SetMinimum(float value)
{
    if (std::isnan(value) || !PropertyChangeHelper::StoreValueIfChanged(m_MinValue, value))
        return;
    SetValueOf(this, m_Value, true);
    ShowValue();
}

void Slider::SetMaximum(float value)
{
    if (std::isnan(value) || !PropertyChangeHelper::StoreValueIfChanged(m_MaxValue, value))
        return;
    SetValueOf(this, m_Value, true);
    ShowValue();
}

void Slider::SetWholeNumbers(bool value)
{
    if (!PropertyChangeHelper::StoreValueIfChanged(m_WholeNumbers, value))
        return;
    SetValueOf(this, m_Value, true);
    ShowValue();
}

float Slider::get_value()
{
    return m_WholeNumbers ? Mathf::RoundFloat(m_Value) : m_Value;
}

float Slider::GetNormalizedValue()
{
    if (Mathf::NearlyEqual(m_MinValue, m_MaxValue))
        return 0.0f;
    return Mathf::ClampUnit(Mathf::InverseInterpolate(m_MinValue, m_MaxValue, ValueOf(this)));
}

void Slider::SetNormalizedValue(float value)
{
    SetValueOf(this, Mathf::Interpolate(m_MinValue, m_MaxValue, value));
}

float Slider::ClampValue(float input)
{
    // The minimum is tested first, so a range with min > max gives min below it and max above.
    const float clamped = Mathf::ClampFloat(input, m_MinValue, m_MaxValue);
    return m_WholeNumbers ? Mathf::RoundFloat(clamped) : clamped;
}

void Slider::SetValue(float input, bool notify)
{
    if (std::isnan(input))
        return;
    const float clamped = ClampValue(input);
    if (clamped == m_Value)
        return;
    m_Value = clamped;
    ShowValue();
    if (notify)
        m_OnValueChanged->Fire(clamped);
}

void Slider::SetDirection(SliderDirection direction, bool includeRectLayouts)
{
    const int32_t oldAxis = GetAxis();
    const bool oldReversed = IsReversed();
    SetDirectionValue(direction);
    if (!includeRectLayouts)
        return;
    RectTransform* rect = GetComponent<RectTransform>();
    if (GetAxis() != oldAxis)
        RectTransformUtility::FlipLayoutAxes(rect, true, true);
    if (IsReversed() != oldReversed)
        RectTransformUtility::FlipLayoutOnAxis(rect, GetAxis(), true, true);
}

void Slider::CacheParts()
{
    if (Object::op_Implicit(m_FillRect))
    {
        m_FillTransform = m_FillRect->get_transform();
        m_FillImage = m_FillRect->GetComponent<Image>();
        if (m_FillTransform->get_parent() != nullptr)
            m_FillContainerRect = ParentRect(m_FillTransform);
    }
    else
    {
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (Object::op_Implicit(m_HandleRect))
    {
        m_HandleTransform = m_HandleRect->get_transform();
        if (m_HandleTransform->get_parent() != nullptr)
            m_HandleContainerRect = ParentRect(m_HandleTransform);
    }
    else
        m_HandleContainerRect = nullptr;
}

void Slider::ShowValue()
{
    const float normalized = GetNormalizedValue();
    const int32_t axis = GetAxis();
    const bool reversed = IsReversed();
    m_Tracker.Clear();
    if (Object::op_Implicit(m_FillContainerRect))
    {
        m_Tracker.Add(this, m_FillRect, kDrivenAnchors);
        Vector2 anchorMin {0.0f, 0.0f};
        Vector2 anchorMax {1.0f, 1.0f};
        if (Object::op_Implicit(m_FillImage) && m_FillImage->GetDrawMode() == ImageDrawMode::Filled)
            m_FillImage->SetFillFraction(normalized);
        else if (reversed)
            Along(anchorMin, axis) = 1.0f - normalized;
        else
            Along(anchorMax, axis) = normalized;
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (Object::op_Implicit(m_HandleContainerRect))
    {
        m_Tracker.Add(this, m_HandleRect, kDrivenAnchors);
        Vector2 anchorMin {0.0f, 0.0f};
        Vector2 anchorMax {1.0f, 1.0f};
        Along(anchorMin, axis) = Along(anchorMax, axis) = reversed ? 1.0f - normalized : normalized;
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

void Slider::DragTo(PointerEventRecord* eventData, Camera* camera)
{
    RectTransform* clickRect = Object::op_Implicit(m_HandleContainerRect) ? m_HandleContainerRect : m_FillContainerRect;
    if (!Object::op_Implicit(clickRect))
        return;
    const int32_t axis = GetAxis();
    const Rect rect = clickRect->get_rect();
    Vector2 size {rect.m_Width, rect.m_Height};
    if (!(Along(size, axis) > 0.0f))
        return;
    Vector2 local {};
    if (!RectTransformUtility::ScreenPointToLocalPoint(clickRect, eventData->GetPosition(), camera, &local))
        return;
    local = {local.x - rect.m_XMin - m_Offset.x, local.y - rect.m_YMin - m_Offset.y};
    const float fraction = Mathf::ClampUnit(Along(local, axis) / Along(size, axis));
    SetNormalizedValue(IsReversed() ? 1.0f - fraction : fraction);
}

bool Slider::CanDrag(PointerEventRecord* eventData)
{
    return IsActiveComponent(this) && CanInteractOf(this) && eventData->GetButton() == PointerButton::Left;
}

void Slider::HandlePointerDown(PointerEventRecord* eventData)
{
    if (!CanDrag(eventData))
        return;
    Selectable::HandlePointerDown(eventData);
    m_Offset = {0.0f, 0.0f};
    // A press on the handle keeps the value and remembers where on the handle it began.
    if (Object::op_Implicit(m_HandleContainerRect)
        && RectTransformUtility::RectangleContainsScreenPoint(
            m_HandleRect, eventData->GetPosition(), eventData->GetEnterCamera()))
    {
        Vector2 local {};
        if (RectTransformUtility::ScreenPointToLocalPoint(
                m_HandleRect, eventData->GetPosition(), eventData->GetPressCamera(), &local))
            m_Offset = local;
        return;
    }
    DragTo(eventData, eventData->GetPressCamera());
}

void Slider::HandleDrag(PointerEventRecord* eventData)
{
    if (CanDrag(eventData))
        DragTo(eventData, eventData->GetPressCamera());
}

void Slider::HandleInitializeDrag(PointerEventRecord* eventData)
{
    eventData->SetUseDragThreshold(false);
}

void Slider::HandleMove(NavigationEventData* eventData)
{
    if (!IsActiveComponent(this) || !CanInteractOf(this))
    {
        Selectable::HandleMove(eventData);
        return;
    }
    const MoveDirection direction = eventData->GetMoveDirection();
    if (direction == MoveDirection::None)
        return;
    const int32_t sign = AxisStepSign(this, direction, GetAxis() == 0, IsReversed());
    if (sign != 0)
        SetValueOf(this, ValueOf(this) + float(sign) * GetStepSize());
    else
        Selectable::HandleMove(eventData);
}

// Under automatic navigation moves along the slider's own axis change its value instead of
// leaving it.
Selectable* Slider::NeighbourLeft()
{
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == 0)
        return nullptr;
    return Selectable::NeighbourLeft();
}

Selectable* Slider::NeighbourRight()
{
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == 0)
        return nullptr;
    return Selectable::NeighbourRight();
}

Selectable* Slider::NeighbourUp()
{
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == 1)
        return nullptr;
    return Selectable::NeighbourUp();
}

Selectable* Slider::NeighbourDown()
{
    if (m_Navigation.m_Mode == NavigationMode::Automatic && GetAxis() == 1)
        return nullptr;
    return Selectable::NeighbourDown();
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    CacheParts();
    SetValueOf(this, m_Value, false);
    ShowValue();
}

void Slider::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange()
{
    ComponentBase::OnRectTransformDimensionsChange();
    if (IsActiveComponent(this))
        ShowValue();
}

// An animation wrote the fields directly: show them, and report a change of what was shown.
void Slider::OnDidApplyAnimationProperties()
{
    m_Value = ClampValue(m_Value);
    float old = GetNormalizedValue();
    const int32_t axis = GetAxis();
    const bool reversed = IsReversed();
    if (Object::op_Implicit(m_FillContainerRect))
    {
        if (Object::op_Implicit(m_FillImage) && m_FillImage->GetDrawMode() == ImageDrawMode::Filled)
            old = m_FillImage->GetFillFraction();
        else
        {
            Vector2 anchorMin = m_FillRect->get_anchorMin();
            Vector2 anchorMax = m_FillRect->get_anchorMax();
            old = reversed ? 1.0f - Along(anchorMin, axis) : Along(anchorMax, axis);
        }
    }
    else if (Object::op_Implicit(m_HandleContainerRect))
    {
        Vector2 anchorMin = m_HandleRect->get_anchorMin();
        old = reversed ? 1.0f - Along(anchorMin, axis) : Along(anchorMin, axis);
    }
    ShowValue();
    if (old != GetNormalizedValue())
        m_OnValueChanged->Fire(m_Value);
}

float Slider::ValueOf(Slider* slider)
{
    return managed::CallVirtual<&Slider::get_value>(slider);
}

void Slider::SetValueOf(Slider* slider, float value)
{
    managed::CallVirtual<&Slider::set_value>(slider, value);
}

void Slider::SetValueOf(Slider* slider, float input, bool notify)
{
    managed::CallVirtual<&Slider::SetValue>(slider, input, notify);
}

RADIR_MANAGED_ENUM(SliderDirection, kWidgetsNamespace, "SliderDirection")

RADIR_MANAGED_CLASS(SliderEvent, Events::SerializableEvent<float>, kWidgetsNamespace, "SliderEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(Slider, Selectable, kWidgetsNamespace, "Slider")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Slider", 33>);
    builder.AddInterface<DragHandler>();
    builder.AddInterface<InitializeDragHandler>();
    builder.AddInterface<CanvasElement>();
    RADIR_FIELD(m_FillRect).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_HandleRect).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Direction).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_MinValue).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_MaxValue).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_WholeNumbers).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_Value).Family().Attribute<SerializeField>();
    RADIR_FIELD(m_OnValueChanged).Private().Attribute<SerializeField>();
    RADIR_FIELD(m_FillImage).Private().NotSerialized();
    RADIR_FIELD(m_FillTransform).Private().NotSerialized();
    RADIR_FIELD(m_FillContainerRect).Private().NotSerialized();
    RADIR_FIELD(m_HandleTransform).Private().NotSerialized();
    RADIR_FIELD(m_HandleContainerRect).Private().NotSerialized();
    RADIR_FIELD(m_Offset).Private().NotSerialized();
    RADIR_FIELD(m_Tracker).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetFillRect);
    RADIR_METHOD(SetFillRect);
    RADIR_METHOD(GetHandleRect);
    RADIR_METHOD(SetHandleRect);
    RADIR_METHOD(GetDirection);
    RADIR_METHOD(SetDirectionValue);
    RADIR_METHOD(GetMinimum);
    RADIR_METHOD(SetMinimum);
    RADIR_METHOD(GetMaximum);
    RADIR_METHOD(SetMaximum);
    RADIR_METHOD(GetWholeNumbers);
    RADIR_METHOD(SetWholeNumbers);
    RADIR_METHOD(get_value).Virtual();
    RADIR_METHOD(set_value).Virtual();
    RADIR_METHOD(GetNormalizedValue);
    RADIR_METHOD(SetNormalizedValue);
    RADIR_METHOD(GetValueChangedEvent);
    RADIR_METHOD(SetValueChangedEvent);
    RADIR_METHOD(GetStepSize).Private();
    RADIR_METHOD(GetAxis).Private();
    RADIR_METHOD(IsReversed).Private();
    RADIR_METHOD(SetDirection);
    RADIR_METHOD(SetValue).Family().Virtual();
    RADIR_METHOD(ClampValue).Private();
    RADIR_METHOD(CacheParts).Private();
    RADIR_METHOD(ShowValue).Private();
    RADIR_METHOD(DragTo).Private();
    RADIR_METHOD(CanDrag).Private();
    RADIR_METHOD(HandlePointerDown).Override();
    RADIR_METHOD(HandleDrag).Virtual();
    RADIR_METHOD(HandleInitializeDrag).Virtual();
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
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Override();
}
} // namespace RadirEngine::UI
