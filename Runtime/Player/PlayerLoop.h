#pragma once

#include "Runtime/Player/FrameTimingStats.h"

// An optional participant of a frame whose one operation runs twice per frame, after the
// animation and renderer updates and after the UpdateManager pass.
class PlayerLoopWorker
{
public:
    virtual ~PlayerLoopWorker() = default;
    virtual void Step() = 0;
};

// One frame of the engine, on the main thread: frame timing, loading integration, input, the
// fixed-step loop, the scripts' update stages with their delayed calls, animation, particles,
// audio, rendering, presentation and the per-frame clean-up, in a fixed order. Modules join
// through the slots of PlayerLoopHooks, the layers above the player through PlayerLoopServices.
//
// A call made while a frame runs logs the recursion error and does nothing else. The host passes
// batch mode false, rendering true and no worker; every combination is accepted.
void PlayerLoop(bool batchMode, bool rendering, PlayerLoopWorker* worker);

// The time manager's per-frame step.
void UpdateFrameTiming();
void RenderDisplays(bool presentImmediately);
// The end-of-frame delayed calls, then the EndOfFrame hook.
void PlayerEndOfFrame();
// Presents through the device, then starts a new FrameTimingStats record.
void PresentFrame();
// Presents when the device answered 1, or 0 before the first present decision.
void PresentAfterFrame(int deviceAnswer);
void UpdateMouseInsideScreen();
void RenderGUIForDisplay(int displayIndex);

// The application's target frame rate, -1 (none) until set; the host turns it into the display
// link's pace. Setting notifies the host every time, also with an unchanged value.
int GetTargetFrameRate();
void SetTargetFrameRate(int rate);

const FrameTimingStats& GetFrameTimingStats();
// Sleeps the calling thread 0.01 seconds, between the passes of a load that must finish now.
void WaitStepWhileLoading();
