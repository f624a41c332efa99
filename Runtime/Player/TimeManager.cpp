#include "Runtime/Player/TimeManager.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(TimeManager)
RADIR_IMPLEMENT_RUN_TRANSFER(TimeManager)

namespace
{
constexpr float kDefaultFixedTimestep = 0.02f;
constexpr float kDefaultMaximumAllowedTimestep = 1.0f / 3.0f;
constexpr float kMinimumFixedTimestep = 0.0001f;
constexpr float kMaximumFixedTimestep = 10.0f;
constexpr float kMaximumTimeScale = 100.0f;
// The least a frame step advances, so deltaTime is never 0 while the time scale is not.
constexpr float kMinimumStep = 0.00001f;
// A frame after a reset, a pause or a scene load accounts for this much instead of the real time.
constexpr float kStepAfterPause = 0.02f;

float InverseDeltaTime(float deltaTime)
{
    return deltaTime > kMinimumStep ? 1.0f / deltaTime : 1.0f;
}
} // namespace

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , fixedTime {}
    , frameTime {}
    , activeTime {}
    , firstFrameAfterReset(false)
    , firstFrameAfterPause(false)
    , firstFixedStepAfterReset(false)
    , frameCount(0)
    , renderFrameCount(0)
    , captureFramerate(0)
    , timeOrigin(0.0)
    , realStartTime(0.0)
    , sceneLoadOffset(0.0)
    , realtimeAtFrameStart(0.0)
    , realDeltaTime(0.0)
    , inFixedStep(false)
    , timeScale(1.0f)
    , maximumAllowedTimestep(kDefaultMaximumAllowedTimestep)
    , m_Clock(&GetMonotonicSeconds)
{
    fixedTime.deltaTime = kDefaultFixedTimestep;
    ResetTime(IsPlayModeActive());
}

TimeManager::~TimeManager() = default;

void TimeManager::Reset()
{
    Super::Reset();
    fixedTime.deltaTime = kDefaultFixedTimestep;
    timeScale = 1.0f;
    maximumAllowedTimestep = kDefaultMaximumAllowedTimestep;
}

void TimeManager::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    fixedTime.inverseDeltaTime = 1.0f / fixedTime.deltaTime;
    fixedTime.smoothDeltaTime = fixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN settings would stall the fixed update loop forever (no comparison ever ends it), and so
    // would a stored time scale beyond the range SetTimeScale allows: they fall back or clamp.
    float& fixedStep = fixedTime.deltaTime;
    if (std::isnan(fixedStep))
        fixedStep = kDefaultFixedTimestep;
    if (fixedStep < kMinimumFixedTimestep)
        fixedStep = kMinimumFixedTimestep;
    if (fixedStep > kMaximumFixedTimestep)
        fixedStep = kMaximumFixedTimestep;
    if (std::isnan(maximumAllowedTimestep))
        maximumAllowedTimestep = kDefaultMaximumAllowedTimestep;
    if (maximumAllowedTimestep < fixedStep)
        maximumAllowedTimestep = fixedStep;
    if (std::isnan(timeScale))
        timeScale = 1.0f;
    timeScale = std::fmin(std::fmax(timeScale, 0.0f), kMaximumTimeScale);
    // The fixed clock's derived values follow a clamped step.
    fixedTime.inverseDeltaTime = 1.0f / fixedStep;
    fixedTime.smoothDeltaTime = fixedStep;
}

void TimeManager::ResetTime(bool playing)
{
    fixedTime.time = 0.0;
    fixedTime.previousTime = 0.0;
    frameTime.time = 0.0;
    frameTime.previousTime = 0.0;
    frameTime.deltaTime = playing ? kDefaultFixedTimestep : 0.0f;
    frameTime.inverseDeltaTime = playing ? 1.0f / kDefaultFixedTimestep : 0.0f;
    frameTime.smoothDeltaTime = 0.0f;
    frameTime.smoothingWeight = 0.0f;

    activeTime = frameTime;
    fixedTime.inverseDeltaTime = 1.0f / fixedTime.deltaTime;

    firstFrameAfterReset = true;
    firstFrameAfterPause = true;
    firstFixedStepAfterReset = true;
    frameCount = 0;
    renderFrameCount = 0;

    const double now = m_Clock();
    timeOrigin = now;
    realStartTime = now;

    captureFramerate = 0;
    realtimeAtFrameStart = 0.0;
    realDeltaTime = 0.0;
    sceneLoadOffset = 0.0;
}

void TimeManager::Update()
{
    ++frameCount;
    ++renderFrameCount;

    const double now = m_Clock();
    const double realtime = now - realStartTime;
    realDeltaTime = realtime - realtimeAtFrameStart;
    realtimeAtFrameStart = realtime;

    // Which width each rule computes in matters: the real-time rule at time scale 1 stays in
    // double precision so the frame clock never drifts from the monotonic clock; the scaled
    // increments are single precision.
    const double oldTime = frameTime.time;
    double newTime;
    if (captureFramerate >= 1)
        newTime = oldTime + double((1.0f / float(captureFramerate)) * timeScale);
    else if (firstFrameAfterReset)
    {
        firstFrameAfterReset = false;
        return;
    }
    else if (firstFrameAfterPause)
        newTime = oldTime + double(timeScale * kStepAfterPause);
    else
    {
        const double realStep = now - timeOrigin - oldTime;
        if (realStep > double(maximumAllowedTimestep))
            newTime = oldTime + double(maximumAllowedTimestep * timeScale);
        else if (realStep < double(kMinimumStep))
            newTime = oldTime + double(timeScale * kMinimumStep);
        else if (std::fabs(timeScale - 1.0f) <= 0.000001f)
            newTime = now - timeOrigin;
        else
            newTime = oldTime + double(timeScale * float(realStep));
    }

    frameTime.previousTime = oldTime;
    frameTime.time = newTime;
    frameTime.deltaTime = float(newTime - oldTime);
    frameTime.inverseDeltaTime = InverseDeltaTime(frameTime.deltaTime);

    // Exponential smoothing whose weight starts at 0, so the first smoothed value is the delta
    // itself; the weight then tends to 1 and the delta's share to 0.2.
    frameTime.smoothingWeight = frameTime.smoothingWeight * 0.8f + 0.2f;
    const float share = 0.2f / frameTime.smoothingWeight;
    frameTime.smoothDeltaTime = (1.0f - share) * frameTime.smoothDeltaTime + share * frameTime.deltaTime;

    activeTime = frameTime;
    // Re-based every step: real time beyond the maximum step is dropped, never caught up.
    timeOrigin = now - newTime;

    if (firstFrameAfterPause)
    {
        firstFrameAfterPause = false;
        frameTime.smoothingWeight = 0.0f;
    }
}

bool TimeManager::NextFixedStep()
{
    const double next = fixedTime.time + double(fixedTime.deltaTime);
    if (next > frameTime.time)
    {
        if (!firstFixedStepAfterReset)
        {
            activeTime = frameTime;
            inFixedStep = false;
            return false;
        }
        fixedTime.previousTime = fixedTime.time;
    }
    else
    {
        fixedTime.previousTime = fixedTime.time;
        // The step that follows a reset runs at the clock's current time.
        if (!firstFixedStepAfterReset)
            fixedTime.time = next;
    }
    activeTime = fixedTime;
    inFixedStep = true;
    firstFixedStepAfterReset = false;
    return true;
}

void TimeManager::SetTimeScale(float scale)
{
    // Written so that NaN fails the test too.
    if (scale >= 0.0f && scale <= kMaximumTimeScale)
        timeScale = scale;
    else
        RADIR_LOG_ERROR("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

void TimeManager::NotifySceneLoaded()
{
    sceneLoadOffset = -frameTime.time;
    firstFrameAfterReset = true;
    firstFrameAfterPause = true;
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetGameManagerPtr(kTimeManagerSlot));
}
