#pragma once

#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstdint>

// One clock, always copied whole.
struct TimeRecord
{
    double time; // game seconds at the current step
    double previousTime;
    float deltaTime; // time - previousTime, in single precision
    float smoothDeltaTime;
    float smoothingWeight; // 0 restarts the smoothing
    float inverseDeltaTime; // 1 when deltaTime is not above 0.00001
};
static_assert(sizeof(TimeRecord) == 32);

// The engine's clocks: the frame clock, stepped once per player frame by the real time that passed
// (scaled, and bounded by the maximum allowed time step); the fixed-step clock, which the fixed
// update loop steps until it catches up with the frame clock; and real time since start.
//
// Every reader looks at activeTime, which holds the fixed clock while a fixed step runs and the
// frame clock otherwise, so the same queries answer with the right values in either phase.
//
// Main thread only; nothing here is locked or atomic.
class TimeManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(TimeManager, GlobalGameManager, 5)

public:
    // Seconds as a 64-bit float from a clock that never goes backwards.
    using MonotonicClock = double (*)();

    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // The per-frame step of the frame clock.
    virtual void Update();

    // Replaces the clock every later reading comes from (GetMonotonicSeconds by default). Call
    // ResetTime afterwards so the origins come from the new clock.
    void SetMonotonicClock(MonotonicClock clock) { m_Clock = clock; }

    void ResetTime(bool playing);
    // The condition of the fixed update loop: true once per fixed step to run; after the false
    // answer the frame clock is active again.
    bool NextFixedStep();
    void SetTimeScale(float scale);
    void NotifyPauseChanged() { firstFrameAfterPause = true; }
    void NotifySceneLoaded();
    double GetRealtime() const { return m_Clock() - realStartTime; }

    double GetCurTime() const { return activeTime.time; }
    double GetTimeSinceSceneLoad() const { return activeTime.time + sceneLoadOffset; }
    float GetDeltaTime() const { return activeTime.deltaTime; }
    float GetSmoothDeltaTime() const { return activeTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return activeTime.inverseDeltaTime; }
    double GetUnscaledTime() const { return realtimeAtFrameStart; }
    double GetUnscaledDeltaTime() const { return realDeltaTime; }
    float GetFixedDeltaTime() const { return fixedTime.deltaTime; }
    double GetFixedTime() const { return fixedTime.time; }
    double GetFrameTime() const { return frameTime.time; }
    float GetTimeScale() const { return timeScale; }
    int GetFrameCount() const { return frameCount; }
    int GetRenderFrameCount() const { return renderFrameCount; }
    bool IsInFixedStep() const { return inFixedStep; }
    float GetMaximumAllowedTimestep() const { return maximumAllowedTimestep; }
    int GetCaptureFramerate() const { return captureFramerate; }
    // Unchecked: 0 or less turns capture mode off.
    void SetCaptureFramerate(int rate) { captureFramerate = rate; }
    double GetTimeOrigin() const { return timeOrigin; }

private:
    TimeRecord fixedTime; // deltaTime is the stored "Fixed Timestep"
    TimeRecord frameTime;
    TimeRecord activeTime;
    bool firstFrameAfterReset;
    bool firstFrameAfterPause;
    bool firstFixedStepAfterReset;
    int32_t frameCount;
    int32_t renderFrameCount;
    int32_t captureFramerate;
    double timeOrigin; // clock reading at which frame time 0 would have been
    double realStartTime; // clock reading at the last ResetTime
    double sceneLoadOffset; // minus the frame time at the last scene load
    double realtimeAtFrameStart;
    double realDeltaTime;
    bool inFixedStep;
    float timeScale;
    float maximumAllowedTimestep;
    MonotonicClock m_Clock;
};

TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

template<class TransferFunction> void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(fixedTime.deltaTime, "Fixed Timestep");
    transfer.Transfer(maximumAllowedTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(timeScale, "m_TimeScale");
}
