#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// The engine's frame clock; every member reads or writes the native time manager.
struct Time : managed::Object
{
    static float get_time();
    static float get_timeSinceLevelLoad();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static float get_fixedDeltaTime();
    static float get_timeScale();
    // Outside [0, 100] (NaN included) the engine logs a range error and keeps the scale.
    static void set_timeScale(float value);
    static int32_t get_frameCount();
    static float get_realtimeSinceStartup();
    static void set_captureFramerate(int32_t value);
};
RADIR_MANAGED_TYPE(Time);

// Wall-clock dates for the immediate-mode GUI's repeat timing.
struct EngineClock : managed::Object
{
    // 1970-01-01 00:00:00, kind UTC.
    static inline managed::DateTime Epoch {};

    static void StaticConstruct();
    // The device's local date and time, kind local.
    static managed::DateTime get_Now();
};
RADIR_MANAGED_TYPE(EngineClock);
} // namespace RadirEngine
