#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

// A started runtime with one small image for the benchmarks.
namespace RuntimeBenchmarks
{
struct Counter : managed::Object
{
    int32_t value;
    int32_t other;

    void Empty();
    int32_t Increment(int32_t by);
    static void EmptyStatic();
};
RADIR_MANAGED_TYPE(Counter);

// Starts the runtime once per process, on the calling (main) thread.
void EnsureStarted();
} // namespace RuntimeBenchmarks
