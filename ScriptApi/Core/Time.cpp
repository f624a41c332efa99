/*
 * Forwards the frame clock's getters and setters to the engine and builds wall-clock dates for
 * scripts. Time stores nothing itself, so every call asks the engine. EngineClock works from the
 * system clock instead and packs 100 ns ticks and a date kind into one 64-bit value.
 */
#include "ScriptApi/Core/Time.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

#include <chrono>
#include <ctime>

namespace RadirEngine
{
float Time::get_time()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_time()")();
}

float Time::get_timeSinceLevelLoad()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_timeSinceLevelLoad()")();
}

float Time::get_deltaTime()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_deltaTime()")();
}

float Time::get_unscaledTime()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_unscaledTime()")();
}

float Time::get_unscaledDeltaTime()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_unscaledDeltaTime()")();
}

float Time::get_fixedDeltaTime()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_fixedDeltaTime()")();
}

float Time::get_timeScale()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_timeScale()")();
}

void Time::set_timeScale(float value)
{
    RADIR_INTERNAL_CALL(void (*)(float), "RadirEngine.Time::set_timeScale(System.Single)")(value);
}

int32_t Time::get_frameCount()
{
    return RADIR_INTERNAL_CALL(int32_t (*)(), "RadirEngine.Time::get_frameCount()")();
}

float Time::get_realtimeSinceStartup()
{
    return RADIR_INTERNAL_CALL(float (*)(), "RadirEngine.Time::get_realtimeSinceStartup()")();
}

void Time::set_captureFramerate(int32_t value)
{
    RADIR_INTERNAL_CALL(void (*)(int32_t), "RadirEngine.Time::set_captureFramerate(System.Int32)")(value);
}

namespace
{
// Ticks of 100 ns from 0001-01-01 to 1970-01-01; the kind sits in the top two bits.
constexpr uint64_t kClockUnixEpochTicks = 621355968000000000ull;
// Ticks stay below bit 62, so a kind can be combined with them by a plain OR.
constexpr uint64_t kClockKindUtc = uint64_t(1) << 62;
constexpr uint64_t kClockKindLocal = uint64_t(2) << 62;
} // namespace

void EngineClock::StaticConstruct()
{
    // Epoch is zero until this has run; it is registered below as the class's static constructor.
    Epoch.dateData = kClockUnixEpochTicks | kClockKindUtc;
}

managed::DateTime EngineClock::get_Now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    // The reentrant form fills the caller's buffer, so threads do not share a result.
    localtime_r(&seconds, &local);
    // The offset is in seconds east of UTC, daylight saving included, and negative to the west.
    // One hour east is 3600 s, or 36000000000 ticks.
    const int64_t offsetTicks = int64_t(local.tm_gmtoff) * 10000000;
    const int64_t unixTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    // The sum is signed because the offset can be negative; the kind goes in last, so the
    // arithmetic cannot disturb its bits. At the Unix epoch, one hour east of UTC, the ticks are
    // 621356004000000000.
    return managed::DateTime {uint64_t(int64_t(kClockUnixEpochTicks) + unixTicks + offsetTicks) | kClockKindLocal};
}

RADIR_MANAGED_CLASS(Time, managed::Object, "RadirEngine", "Time")
{
    builder.Sealed();
    RADIR_METHOD(get_time);
    RADIR_METHOD(get_timeSinceLevelLoad);
    RADIR_METHOD(get_deltaTime);
    RADIR_METHOD(get_unscaledTime);
    RADIR_METHOD(get_unscaledDeltaTime);
    RADIR_METHOD(get_fixedDeltaTime);
    RADIR_METHOD(get_timeScale);
    RADIR_METHOD(set_timeScale);
    RADIR_METHOD(get_frameCount);
    RADIR_METHOD(get_realtimeSinceStartup);
    RADIR_METHOD(set_captureFramerate);
}

RADIR_MANAGED_CLASS(EngineClock, managed::Object, "RadirEngine", "EngineClock")
{
    RADIR_STATIC_FIELD(Epoch);
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(get_Now);
}
} // namespace RadirEngine
