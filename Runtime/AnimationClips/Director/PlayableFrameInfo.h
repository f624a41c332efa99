#pragma once

#include <cstdint>

// The time a bound graph is at, handed to every node the director's walk reaches. One per
// binding; the manager steps it once per frame (or per fixed step) and nodes only read it.
struct PlayableFrameInfo
{
    // Bits of `flags`.
    static constexpr uint32_t kGraphChanged = 1;

    uint32_t updateId = 0; // time steps since the bind
    double time = 0.0;
    uint64_t tickCount = 0;
    uint32_t tickRate = 0; // non-zero: the time advances in whole ticks
    double lastTime = 0.0;
    uint64_t lastTickCount = 0;
    uint32_t lastTickRate = 0;
    float timeScale = 0.0f;
    uint8_t mayRunOnWorkers = 1;
    uint32_t flags = 0;
};

// What script callbacks receive of the frame, as one value-type argument.
struct PlayableScriptFrame
{
    int32_t updateId;
    double time;
    double lastTime;
    float timeScale;
};
static_assert(sizeof(PlayableScriptFrame) == 32, "int, two doubles and a float in the managed layout");

// How a binding's time advances.
enum DirectorTimeMode : int32_t
{
    kDirectorTimeModeDefault = 0, // as 1
    kDirectorTimeModeGameTime = 1, // the frame's scaled delta time
    kDirectorTimeModeUnscaledGameTime = 2,
    // Neither registered nor advanced by the manager.
    kDirectorTimeModeManual = 3,
};

// The seven points of the player loop at which the director walks its graphs. Stage 0 runs in
// every fixed step and its bindings advance by the fixed time; the others run once per frame.
using DirectorStage = int32_t;
inline constexpr int kDirectorStageCount = 7;
inline constexpr DirectorStage kDirectorStageFixedPrepare = 0;
inline constexpr DirectorStage kDirectorStageProcessFrame = 2;

// The script enum's values; 1 is the state the graph walk follows.
enum PlayState : int32_t
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1,
};
