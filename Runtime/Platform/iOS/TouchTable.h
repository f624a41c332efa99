#pragma once

#include "Platform/AppKit/Touch.h"
#include "Runtime/CoreServices/Math/Vector2f.h"

#include <cstdint>
#include <vector>

// The public touch record the frame's touch list holds; copied byte for byte to scripts.
struct TouchData
{
    int32_t id; // the slot's index, 0-127
    Vector2f screenPosition; // pixels, origin bottom-left
    Vector2f viewPosition; // points in the view, origin top-left
    Vector2f screenDelta; // pixels moved since the last frame
    float timeDelta; // seconds since the previous event, accumulated over the interval
    int32_t tapCount;
    int32_t phase; // 0 began, 1 moved, 2 stationary, 3 ended, 4 cancelled
    int32_t type; // 0 direct, 1 indirect, 2 stylus
    float force;
    float maximumPossibleForce;
    float majorRadius;
    float majorRadiusTolerance;
    float altitudeAngle;
    float azimuthAngle;
};
static_assert(sizeof(TouchData) == 68, "scripts read the record byte for byte");

// The fingers on the screen: 128 slots, each merging everything one finger did since the last
// frame; once per frame the live slots are copied into the frame touch list that scripts and the
// mouse emulation read. Fixed static storage, no allocation. Main thread only.
//
// A finished slot (ended or cancelled) is never reused within its interval, so a touch object
// that ends and begins again before the next frame gets a second slot; freed slots are taken
// lowest index first, so finger ids are reused.
inline constexpr int kMaxTouchCount = 128;

// One touch callback of the view: `touches` the callback's set, `allTouches` the event's.
void ProcessTouchEvent(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
// View 0: touches dropped; 1: located in the main view; anything else: neither.
void SetViewTouchProcessing(const PlatformView* view, int mode);
void DropViewTouchProcessing(const PlatformView* view);
// The view's mode: 0 or 1 as set, -1 when it is in neither set.
int GetViewTouchProcessing(const PlatformView* view);
// The view touches of mode-1 views are located in.
void SetMainTouchView(PlatformView* view);
// The main view's multiple-touch switch; nothing without a main view.
void SetMultiTouchEnabled(bool enabled);

// The frame step: deferred ends, stationary fingers, the copy into the frame list, frees; then
// the mouse emulation and the game controllers.
void ProcessInputFrame();
// At graphics start-up: frame counter 1, every slot cancelled and empty, no acceleration.
void ResetInput();
void ResetTouches();
// At player shut-down.
void ShutdownInput();

int GetTouchCount();
// False, writing nothing, for an index not below the count.
bool GetTouch(int index, TouchData& out);
// Frame-list touches that hold a touch, are not finished and are not indirect.
int GetActiveTouchCount();
bool IsMousePresent();
uint32_t GetTouchFrameCounter();
// Nothing to reset on this platform.
void ResetInputAxes();
