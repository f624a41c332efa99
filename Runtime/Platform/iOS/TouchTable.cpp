/*
 * Merges the view's touch callbacks into a slot table and publishes it once per frame as a list.
 * Between frames, ProcessTouchEvent finds or takes a slot for each touch, folds the event in and
 * cancels slots whose touch has vanished. ProcessInputFrame settles phases, copies occupied slots
 * to the frame list, advances gTouchFrame and frees finished slots, in that order. The touch
 * getters read the frame list, so callbacks between frames do not change what they return.
 */
#include "Runtime/Platform/iOS/TouchTable.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Platform/iOS/MotionSensors.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchMouseEmulation.h"

#include <algorithm>
#include <set>

namespace
{
struct TouchSlot
{
    TouchData data;
    PlatformTouchRef platformTouch; // empty: the slot is free
    // The gTouchFrame value at the last event or frame step; a lower value than gTouchFrame means
    // no event yet in this interval.
    uint32_t frameStamp;
    float lastTimestamp;
    // An end waiting for the next frame. 0 can stand for none because it is the began phase, which
    // never counts as finished.
    int32_t deferredPhase;
};

bool IsFinishedPhase(int phase)
{
    return phase == kTouchPhaseEnded || phase == kTouchPhaseCancelled;
}

// Main thread only; never allocate per touch or per frame.
TouchSlot gTouchSlots[kMaxTouchCount];
TouchSlot gFrameTouches[kMaxTouchCount];
uint32_t gUsedSlotCount = 0; // one more than the highest slot holding a touch
uint32_t gTouchFrame = 0;
int gFrameTouchCount = 0;
std::set<const PlatformView*> gIgnoredTouchViews;
std::set<const PlatformView*> gMainTouchViews;
PlatformView* gMainTouchView = nullptr;

// Scales to pixels and flips y: in a 400 x 800 view rendered at 800 x 1600, point (100, 200)
// becomes (200, 1200). A missing or empty view gives (0, 0), which avoids dividing by zero.
Vector2f ScreenPointFromViewPoint(float x, float y, const PlatformView* view)
{
    const IPhoneScreenState& screen = ScreenManagerIPhone::State();
    const float width = view != nullptr ? view->width : 0.0f;
    const float height = view != nullptr ? view->height : 0.0f;
    if (width <= 0.0f || height <= 0.0f)
        return Vector2f(0.0f, 0.0f);
    return Vector2f(float(screen.renderingWidth) * (x / width), float(screen.renderingHeight) * (1.0f - y / height));
}

// Restarts the per-interval totals. The id is left alone, since it belongs to the slot and not to
// the touch.
void ResetTouchSlot(TouchSlot& slot, int phase)
{
    slot.data.screenDelta = Vector2f(0.0f, 0.0f);
    slot.data.timeDelta = 0.0f;
    slot.data.tapCount = 0;
    slot.data.phase = phase;
    slot.deferredPhase = 0;
    slot.data.force = 1.0f;
    slot.data.maximumPossibleForce = 1.0f;
    slot.data.altitudeAngle = 0.0f;
    slot.data.azimuthAngle = 0.0f;
}

// A slot of this touch that is still open in this interval.
int FindOpenSlot(const PlatformTouch* touch)
{
    for (uint32_t j = 0; j < gUsedSlotCount; ++j)
    {
        const TouchSlot& slot = gTouchSlots[j];
        if (slot.platformTouch.get() != touch)
            continue;
        // The frame has already shown this touch's beginning and will show its deferred end next,
        // so a new touch with the same object needs another slot.
        if (slot.frameStamp < gTouchFrame)
        {
            if (!IsFinishedPhase(slot.deferredPhase))
                return int(j);
        }
        else if (!IsFinishedPhase(slot.data.phase) && !IsFinishedPhase(slot.deferredPhase))
            return int(j);
    }
    return -1;
}

// A finished slot keeps its platformTouch until the frame step, which stops it from being taken
// here early. Returns -1 when all 128 are occupied.
int TakeFreeSlot(const PlatformTouchRef& touch)
{
    for (int j = 0; j < kMaxTouchCount; ++j)
    {
        if (gTouchSlots[j].platformTouch == nullptr)
        {
            gTouchSlots[j].platformTouch = touch;
            gUsedSlotCount = std::max(gUsedSlotCount, uint32_t(j + 1));
            return j;
        }
    }
    return -1;
}

// A began event, or the first event of an interval, restarts the totals. Later events in the
// interval only move the phase forward, and a began touch that then moves stays began, so its
// start is not lost.
void UpdateSlotPhase(TouchSlot& slot, const PlatformTouch& touch)
{
    const int phase = touch.phase;
    if (phase == kTouchPhaseBegan)
    {
        slot.lastTimestamp = float(touch.timestamp);
        ResetTouchSlot(slot, kTouchPhaseBegan);
    }
    else if (slot.frameStamp < gTouchFrame)
        ResetTouchSlot(slot, phase);
    else if (phase == kTouchPhaseMoved)
    {
        if (slot.data.phase == kTouchPhaseStationary)
            slot.data.phase = kTouchPhaseMoved;
    }
    else if (IsFinishedPhase(phase))
    {
        // Ended before the frame saw it begin: the end is reported one frame later.
        if (slot.data.phase == kTouchPhaseBegan)
            slot.deferredPhase = phase;
        else
            slot.data.phase = phase;
    }
}

void RecordTouch(TouchSlot& slot, const PlatformTouch& touch)
{
    UpdateSlotPhase(slot, touch);
    // Touches of mode-1 views are scaled by the main view's size; viewPosition keeps the raw
    // coordinates.
    const PlatformView* locating = gMainTouchViews.count(touch.view) != 0 ? gMainTouchView : touch.view;
    slot.data.type = touch.type;
    const Vector2f position = ScreenPointFromViewPoint(touch.x, touch.y, locating);
    const Vector2f previous = ScreenPointFromViewPoint(touch.previousX, touch.previousY, locating);
    slot.data.screenPosition = position;
    slot.data.viewPosition = Vector2f(touch.x, touch.y);
    // Summed over the interval's events: steps of 3 and 4 pixels report 7.
    slot.data.screenDelta = slot.data.screenDelta + (position - previous);
    slot.data.majorRadius = touch.majorRadius;
    slot.data.majorRadiusTolerance = touch.majorRadiusTolerance;
    slot.data.tapCount = touch.tapCount;
    // With the last event at 10.0 s, events at 10.25 and 10.5 in one interval bring timeDelta to
    // 0.5. A timestamp that is not later adds nothing.
    const double elapsed = touch.timestamp - double(slot.lastTimestamp);
    slot.data.timeDelta += float(elapsed > 0.0 ? elapsed : 0.0);
    slot.lastTimestamp = float(touch.timestamp);
    // Stamped after UpdateSlotPhase, which needs the old value to recognise the interval's first
    // event.
    slot.frameStamp = gTouchFrame;
    // Only a stylus reports force here: this machine has no force touch.
    if (slot.data.type == 2)
    {
        slot.data.force = touch.force;
        slot.data.maximumPossibleForce = touch.maximumPossibleForce;
    }
    if (slot.data.timeDelta < 0.0f)
        slot.data.timeDelta = 0.0f;
    if (slot.lastTimestamp < 0.0f)
        slot.lastTimestamp = 0.0f;
}

// A slot whose touch has left the event's full set would otherwise stay held, with no end to free
// it. It is only marked here; the next frame step publishes the cancel and frees the slot.
void CancelStaleTouches(const std::vector<PlatformTouchRef>& allTouches)
{
    for (uint32_t j = 0; j < gUsedSlotCount; ++j)
    {
        TouchSlot& slot = gTouchSlots[j];
        if (slot.platformTouch == nullptr || IsFinishedPhase(slot.data.phase) || IsFinishedPhase(slot.deferredPhase))
            continue;
        if (std::find(allTouches.begin(), allTouches.end(), slot.platformTouch) != allTouches.end())
            continue;
        slot.data.phase = kTouchPhaseCancelled;
        WriteLogEntry("Stale touch detected!", 0, __FILE__, __LINE__, kLogModeError, 0);
    }
}
} // namespace

void ProcessTouchEvent(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    for (const PlatformTouchRef& touch : touches)
    {
        if (touch == nullptr || gIgnoredTouchViews.count(touch->view) != 0)
            continue;
        int slot = FindOpenSlot(touch.get());
        if (slot < 0)
        {
            slot = TakeFreeSlot(touch);
            // A full table drops this touch, but the rest are still processed.
            if (slot < 0)
            {
                WriteLogEntry("Out of free touches!", 0, __FILE__, __LINE__, kLogModeError, 0);
                continue;
            }
        }
        RecordTouch(gTouchSlots[slot], *touch);
    }
    // Runs after the loop, so touches that ended in this callback are already finished and are
    // skipped.
    CancelStaleTouches(allTouches);
}

void SetViewTouchProcessing(const PlatformView* view, int mode)
{
    // Removing first keeps a view in at most one of the two sets.
    DropViewTouchProcessing(view);
    if (mode == 0)
        gIgnoredTouchViews.insert(view);
    else if (mode == 1)
        gMainTouchViews.insert(view);
}

// Views are matched by address and not owned: an entry stays until dropped, and a new view at the
// same address would take over its mode.
void DropViewTouchProcessing(const PlatformView* view)
{
    gIgnoredTouchViews.erase(view);
    gMainTouchViews.erase(view);
}

int GetViewTouchProcessing(const PlatformView* view)
{
    if (gIgnoredTouchViews.count(view) != 0)
        return 0;
    return gMainTouchViews.count(view) != 0 ? 1 : -1;
}

void SetMainTouchView(PlatformView* view)
{
    gMainTouchView = view;
}

void SetMultiTouchEnabled(bool enabled)
{
    if (gMainTouchView != nullptr)
        gMainTouchView->multipleTouchEnabled = enabled;
}

void ProcessInputFrame()
{
    if (gUsedSlotCount == 0)
    {
        gFrameTouchCount = 0;
        ++gTouchFrame;
    }
    else
    {
        // Settles slots without an event in this interval. A tap that began and ended before one
        // frame step shows began in that frame and, through the deferred phase, ended in the next.
        for (uint32_t j = 0; j < gUsedSlotCount; ++j)
        {
            TouchSlot& slot = gTouchSlots[j];
            if (slot.frameStamp >= gTouchFrame || slot.platformTouch == nullptr || IsFinishedPhase(slot.data.phase))
                continue;
            if (IsFinishedPhase(slot.deferredPhase))
            {
                slot.data.phase = slot.deferredPhase;
                slot.deferredPhase = 0;
            }
            else
                slot.data.phase = kTouchPhaseStationary;
            slot.data.screenDelta = Vector2f(0.0f, 0.0f);
            slot.frameStamp = gTouchFrame;
        }
        gFrameTouchCount = 0;
        // Copied before the frees below, so an ended or cancelled touch appears in one frame's
        // list.
        for (uint32_t j = 0; j < gUsedSlotCount; ++j)
        {
            if (gTouchSlots[j].platformTouch != nullptr)
                gFrameTouches[gFrameTouchCount++] = gTouchSlots[j];
        }
        // Every stamp is now older than gTouchFrame, so the next event on a slot restarts its
        // totals.
        ++gTouchFrame;
        // With slots 0 and 2 live, ending 2 shrinks the range to 1, while ending 0 leaves it at 3.
        uint32_t used = 0;
        for (uint32_t j = 0; j < gUsedSlotCount; ++j)
        {
            TouchSlot& slot = gTouchSlots[j];
            if (slot.platformTouch == nullptr || IsFinishedPhase(slot.data.phase))
                slot.platformTouch = nullptr;
            else
                used = j + 1;
        }
        gUsedSlotCount = used;
    }
    // Needs the new frame list, and runs for an empty table too, so that buttons held before a
    // ResetTouches are released.
    EmulateMouseWithTouches(0);
    UpdateGameControllers();
}

void ResetTouches()
{
    gUsedSlotCount = 0;
    gFrameTouchCount = 0;
    for (int j = 0; j < kMaxTouchCount; ++j)
    {
        TouchSlot& slot = gTouchSlots[j];
        // Ids are set only here, so a reset must come before the first touch.
        slot.data.id = j;
        slot.platformTouch = nullptr;
        slot.frameStamp = 0;
        slot.data.phase = kTouchPhaseCancelled;
        slot.deferredPhase = 0;
    }
}

void ResetInput()
{
    // Reset stamps are 0, so starting at 1 makes a slot's first event count as the interval's
    // first. With both at 0, a touch first seen as moved would keep the cancelled phase.
    gTouchFrame = 1;
    ResetTouches();
    ClearAccelerationEvents();
}

void ShutdownInput()
{
    ResetTouches();
    ClearAccelerationEvents();
    // Frame-list entries keep their references until overwritten; drop them with the table.
    for (TouchSlot& slot : gFrameTouches)
        slot.platformTouch = nullptr;
}

int GetTouchCount()
{
    return gFrameTouchCount;
}

bool GetTouch(int index, TouchData& out)
{
    if (index < 0 || index >= gFrameTouchCount)
        return false;
    out = gFrameTouches[index].data;
    return true;
}

int GetActiveTouchCount()
{
    int count = 0;
    for (int i = 0; i < gFrameTouchCount; ++i)
    {
        const TouchSlot& slot = gFrameTouches[i];
        // List entries are copies and keep platformTouch after the table frees the slot, so it is
        // the phase test that leaves out finished touches.
        if (slot.platformTouch != nullptr && !IsFinishedPhase(slot.data.phase) && slot.data.type != 1)
            ++count;
    }
    return count;
}

bool IsMousePresent()
{
    return false;
}

uint32_t GetTouchFrameCounter()
{
    return gTouchFrame;
}

void ResetInputAxes()
{
}
