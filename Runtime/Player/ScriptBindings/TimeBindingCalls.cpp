#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
float TimeGetTime()
{
    return float(GetTimeManager().GetCurTime());
}
float TimeGetTimeSinceLevelLoad()
{
    return float(GetTimeManager().GetTimeSinceSceneLoad());
}
float TimeGetDeltaTime()
{
    return GetTimeManager().GetDeltaTime();
}
float TimeGetUnscaledTime()
{
    return float(GetTimeManager().GetUnscaledTime());
}
float TimeGetUnscaledDeltaTime()
{
    return float(GetTimeManager().GetUnscaledDeltaTime());
}
float TimeGetFixedDeltaTime()
{
    return GetTimeManager().GetFixedDeltaTime();
}
float TimeGetTimeScale()
{
    return GetTimeManager().GetTimeScale();
}
void TimeSetTimeScale(float scale)
{
    GetTimeManager().SetTimeScale(scale);
}
int32_t TimeGetFrameCount()
{
    return GetTimeManager().GetFrameCount();
}
float TimeGetRealtimeSinceStartup()
{
    return float(GetTimeManager().GetRealtime());
}
void TimeSetCaptureFramerate(int32_t rate)
{
    GetTimeManager().SetCaptureFramerate(rate);
}
} // namespace

void RegisterTimeBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Time::get_deltaTime", TimeGetDeltaTime),
        RADIR_ENGINE_CALL("Time::get_fixedDeltaTime", TimeGetFixedDeltaTime),
        RADIR_ENGINE_CALL("Time::get_frameCount", TimeGetFrameCount),
        RADIR_ENGINE_CALL("Time::get_realtimeSinceStartup", TimeGetRealtimeSinceStartup),
        RADIR_ENGINE_CALL("Time::get_time", TimeGetTime),
        RADIR_ENGINE_CALL("Time::get_timeScale", TimeGetTimeScale),
        RADIR_ENGINE_CALL("Time::get_timeSinceLevelLoad", TimeGetTimeSinceLevelLoad),
        RADIR_ENGINE_CALL("Time::get_unscaledDeltaTime", TimeGetUnscaledDeltaTime),
        RADIR_ENGINE_CALL("Time::get_unscaledTime", TimeGetUnscaledTime),
        RADIR_ENGINE_CALL("Time::set_captureFramerate", TimeSetCaptureFramerate),
        RADIR_ENGINE_CALL("Time::set_timeScale", TimeSetTimeScale),
    };
    ScriptingAddInternalCalls(calls);
}
