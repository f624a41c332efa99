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
// events is the control's SliderState, the hot control and the two paging fields.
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

    // Held trough paging, shared by every slider: the wall-clock time of the next step and the
    // side of the thumb the press was on (0 when the press did not page).
    static inline double s_NextRepeatTime = 0.0;
    static inline int32_t s_PageScrollSide = 0;
    static constexpr float kMinimumHitExtent = 12.0f;
    static constexpr double kFirstRepeatDelay = 0.25;
    static constexpr double kRepeatInterval = 0.03;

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
