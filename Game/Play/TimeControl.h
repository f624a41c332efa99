#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"

namespace Game
{
// The one writer of the engine's time scale: a pause flag over a wanted scale (slow motion is a
// scale below 1) that can be ramped smoothly in real time, the start of the level attempt, and
// the factor by which objects moved in fixed steps blend their last two positions when drawn.
// The fixed time step is never changed: slow motion only makes fewer physics steps per second.
struct TimeControl : LazySingletonBehaviour<TimeControl>
{
    // Time-scale units per real second of a ramp.
    static constexpr float kRampRate = 1.5f;
    static constexpr float kBackdateSeconds = 100.0f;

    float timeScale;
    bool paused;
    float levelStartTime;
    float stepAccumulator;
    float interpolationFactor;

    void SetPaused(bool value);
    bool IsPaused() const { return paused; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value);
    void ResetTimeScale() { SetTimeScale(1.0f); }
    void RampTimeScale(float target);
    // The engine's scale: 0 while paused, else the wanted scale.
    void ApplyTimeScale();
    void StartLevelTimer();
    void BackdateLevelTimer();
    float LevelTime() const;
    float InterpolationFactor() const { return interpolationFactor; }

    // The ramp coroutine, started and stopped by its name.
    managed::IEnumerator* RampRoutine(float target);

    void Awake();
    void Start();
    void FixedUpdate();
    void Update();
    void LateUpdate();
};
RADIR_MANAGED_TYPE(TimeControl);

// One ramp of the time scale toward its target: each frame moves the scale by the real frame
// time times the rate, clamped at the target, and waits for the frame's end.
struct TimeScaleRamp : managed::Object
{
    TimeControl* owner;
    float target;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(TimeScaleRamp);

inline constexpr const char* kTimeScaleRampName = "RampRoutine";
} // namespace Game
