#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Math/Rect.h"

#include <cstdint>

namespace RadirEngine
{
struct GUIStyle;
struct SliderState;

// Turns one GUI event into a slider's new value: grabbing and dragging the thumb, jumping to or
// paging towards a trough press, held paging, and painting. Built per call; its memory between
// events is the control's SliderState, the hot control and GUI's two paging fields.
struct SliderLogic
{
    Rect rect;
    float value;
    float size;
    float start;
    float end;
    GUIStyle* trackStyle;
    GUIStyle* thumbStyle;
    bool horizontal;
    int32_t controlId;

    // Held trough paging is paced by GUI.nextRepeatTime and GUI.pageScrollSide, which the
    // scrollers' step buttons share.
    static constexpr float kMinimumHitExtent = 12.0f;

    float Run();

    int32_t TypeForControl();
    bool IsDegenerate() const { return start == end; }
    SliderState* State();
    bool PageScrollingAllowed();
    float ThumbExtent();
    float PixelsPerValue();
    float ClampValue(float v) const;
    float ClampedValue() const { return ClampValue(value); }
    Rect ThumbRect();
    Rect ThumbHitRect();
    float MouseAlongTrack();
    float FarThumbEdge();
    int32_t TroughSideOfMouse();
    float ValueAtMouse();
    float PageStepValue();
    void BeginDrag(float v);

private:
    float Press();
    float Drag();
    float Release();
    float Paint();
    bool MouseInRect();
};
RADIR_MANAGED_TYPE(SliderLogic);
} // namespace RadirEngine
