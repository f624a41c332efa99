#include "ScriptApi/ImmediateGUI/SliderLogic.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/ImmediateGUI/ControlStateCache.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/SliderState.h"
#include "ScriptApi/ImmediateGUI/WallClock.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/RectOffset.h"

#include <algorithm>

namespace RadirEngine
{
namespace
{
Event& CurrentEvent()
{
    Event* current = Event::GetCurrent();
    if (current == nullptr)
        managed::RaiseNullReference();
    return *current;
}

void SetChanged()
{
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.GUI::set_changed(System.Boolean)")(true);
}

void RequestRepaint()
{
    RADIR_INTERNAL_CALL(void (*)(), "RadirEngine.GUI::InternalRepaintEditorWindow()")();
}

// Widens about the centre to at least the minimum extent.
void Widen(float& origin, float& extent)
{
    if (extent < SliderLogic::kMinimumHitExtent)
    {
        origin -= (SliderLogic::kMinimumHitExtent - extent) / 2.0f;
        extent = SliderLogic::kMinimumHitExtent;
    }
}
} // namespace

int32_t SliderLogic::TypeForControl()
{
    return CurrentEvent().GetTypeForControl(controlId);
}

SliderState* SliderLogic::State()
{
    return ControlStateCache::GetOrCreate<SliderState>(controlId);
}

bool SliderLogic::PageScrollingAllowed()
{
    return size != 0.0f && RADIR_INTERNAL_CALL(bool (*)(), "RadirEngine.GUI::get_usePageScrollbars()")();
}

float SliderLogic::ThumbExtent()
{
    if (horizontal)
    {
        const float fixed = thumbStyle->get_fixedWidth();
        return fixed != 0.0f ? fixed : float(thumbStyle->get_padding()->get_horizontal());
    }
    const float fixed = thumbStyle->get_fixedHeight();
    return fixed != 0.0f ? fixed : float(thumbStyle->get_padding()->get_vertical());
}

float SliderLogic::PixelsPerValue()
{
    RectOffset* padding = trackStyle->get_padding();
    const float extent
        = horizontal ? rect.m_Width - float(padding->get_horizontal()) : rect.m_Height - float(padding->get_vertical());
    return (extent - ThumbExtent()) / (end - start);
}

float SliderLogic::ClampValue(float v) const
{
    return Mathf::ClampFloat(v, std::min(start, end), std::max(start, end) - size);
}

Rect SliderLogic::ThumbRect()
{
    const float p = PixelsPerValue();
    const float c = ClampedValue();
    RectOffset* pad = trackStyle->get_padding();
    const float thumb = ThumbExtent();
    const float left = float(pad->get_left());
    const float top = float(pad->get_top());
    if (horizontal)
    {
        if (start < end)
            return {p * (c - start) + rect.m_XMin + left, rect.m_YMin + top, p * size + thumb,
                rect.m_Height - float(pad->get_vertical())};
        return {p * (c + size - start) + rect.m_XMin + left, rect.m_YMin, thumb - p * size, rect.m_Height};
    }
    if (start < end)
        return {rect.m_XMin + left, p * (c - start) + rect.m_YMin + top, rect.m_Width - float(pad->get_horizontal()),
            p * size + thumb};
    return {rect.m_XMin + left, p * (c + size - start) + rect.m_YMin + top, rect.m_Width - float(pad->get_horizontal()),
        thumb - p * size};
}

Rect SliderLogic::ThumbHitRect()
{
    Rect hit = ThumbRect();
    Widen(hit.m_XMin, hit.m_Width);
    Widen(hit.m_YMin, hit.m_Height);
    return hit;
}

float SliderLogic::MouseAlongTrack()
{
    const Vector2 mouse = CurrentEvent().GetMousePosition();
    return horizontal ? mouse.x - rect.m_XMin : mouse.y - rect.m_YMin;
}

float SliderLogic::FarThumbEdge()
{
    const Rect thumb = ThumbRect();
    return horizontal ? thumb.m_XMin + thumb.m_Width - rect.m_XMin : thumb.m_YMin + thumb.m_Height - rect.m_YMin;
}

int32_t SliderLogic::TroughSideOfMouse()
{
    const Vector2 mouse = CurrentEvent().GetMousePosition();
    const Rect thumb = ThumbRect();
    return (horizontal ? mouse.x > thumb.m_XMin : mouse.y > thumb.m_YMin) ? 1 : -1;
}

float SliderLogic::ValueAtMouse()
{
    const Rect thumb = ThumbRect();
    const float thumbExtent = horizontal ? thumb.m_Width : thumb.m_Height;
    return start + (MouseAlongTrack() - thumbExtent * 0.5f) / PixelsPerValue() - size * 0.5f;
}

float SliderLogic::PageStepValue()
{
    const float direction = start > end ? -1.0f : 1.0f;
    const float step = direction * size * 0.9f;
    return MouseAlongTrack() > FarThumbEdge() ? ClampValue(value + step) : ClampValue(value - step);
}

void SliderLogic::BeginDrag(float v)
{
    SliderState* state = State();
    state->dragOrigin = MouseAlongTrack();
    state->dragOriginValue = v;
    state->dragging = true;
}

bool SliderLogic::MouseInRect()
{
    Rect track = rect;
    return track.ContainsPoint(CurrentEvent().GetMousePosition());
}

float SliderLogic::Run()
{
    if (trackStyle == nullptr || thumbStyle == nullptr)
        return value;
    switch (TypeForControl())
    {
    case Event::kMouseDown:
        return Press();
    case Event::kMouseUp:
        return Release();
    case Event::kMouseDrag:
        return Drag();
    case Event::kRepaint:
        return Paint();
    default:
        return value;
    }
}

float SliderLogic::Press()
{
    if (!MouseInRect() || IsDegenerate())
        return value;
    GUI::pageScrollSide = 0;
    GUIUtility::SetHotControl(controlId);
    CurrentEvent().Use();
    Rect hit = ThumbHitRect();
    if (hit.ContainsPoint(CurrentEvent().GetMousePosition()))
    {
        BeginDrag(ClampedValue());
        return value;
    }
    SetChanged();
    if (PageScrollingAllowed())
    {
        State()->dragging = false;
        GUI::nextRepeatTime = WallClock::Now() + GUI::kFirstRepeatDelay;
        GUI::pageScrollSide = TroughSideOfMouse();
        return PageStepValue();
    }
    const float v = ValueAtMouse();
    BeginDrag(v);
    return ClampValue(v);
}

float SliderLogic::Drag()
{
    if (GUIUtility::GetHotControl() != controlId)
        return value;
    SliderState* state = State();
    if (!state->dragging)
        return value;
    SetChanged();
    CurrentEvent().Use();
    return ClampValue(state->dragOriginValue + (MouseAlongTrack() - state->dragOrigin) / PixelsPerValue());
}

float SliderLogic::Release()
{
    if (GUIUtility::GetHotControl() == controlId)
    {
        CurrentEvent().Use();
        GUIUtility::SetHotControl(0);
    }
    return value;
}

float SliderLogic::Paint()
{
    trackStyle->DrawForControl(rect, GUIContent::Blank(), controlId, false);
    if (!IsDegenerate())
        thumbStyle->DrawForControl(ThumbRect(), GUIContent::Blank(), controlId, false);
    if (GUIUtility::GetHotControl() != controlId || !MouseInRect() || IsDegenerate())
        return value;
    Rect thumb = ThumbRect();
    if (thumb.ContainsPoint(CurrentEvent().GetMousePosition()))
    {
        // The thumb has reached the mouse: held paging ends here.
        if (GUI::pageScrollSide != 0)
            GUIUtility::SetHotControl(0);
        return value;
    }
    RequestRepaint();
    const double now = WallClock::Now();
    if (now < GUI::nextRepeatTime)
        return value;
    if (TroughSideOfMouse() != GUI::pageScrollSide)
        return value;
    GUI::nextRepeatTime = now + GUI::kRepeatInterval;
    if (PageScrollingAllowed())
    {
        State()->dragging = false;
        SetChanged();
        return PageStepValue();
    }
    return ClampedValue();
}

RADIR_MANAGED_STRUCT(SliderLogic, "RadirEngine", "SliderLogic")
{
    RADIR_FIELD(rect);
    RADIR_FIELD(value);
    RADIR_FIELD(size);
    RADIR_FIELD(start);
    RADIR_FIELD(end);
    RADIR_FIELD(trackStyle);
    RADIR_FIELD(thumbStyle);
    RADIR_FIELD(horizontal);
    RADIR_FIELD(controlId);
    RADIR_METHOD(Run);
}
} // namespace RadirEngine
