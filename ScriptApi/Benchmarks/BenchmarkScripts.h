#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

// The script classes of the benchmarks, in their own image.

// An enumerator that yields null for ever.
struct BenchYieldNullForever : managed::Object
{
    int32_t steps;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(BenchYieldNullForever);

// Starts one never-ending coroutine that yields null, so each frame resumes it once.
struct BenchCoroutineBehaviour : RadirEngine::MonoBehaviour
{
    void Start();
};
RADIR_MANAGED_TYPE(BenchCoroutineBehaviour);

// Counts its Update calls.
struct BenchUpdateBehaviour : RadirEngine::MonoBehaviour
{
    int32_t updates;

    void Update();
};
RADIR_MANAGED_TYPE(BenchUpdateBehaviour);

// A plain listener of the event benchmarks: counts what it hears.
struct BenchListener : managed::Object
{
    int32_t heard;

    void Hear(managed::Object* argument);
};
RADIR_MANAGED_TYPE(BenchListener);

extern const managed::ImageDefinition kBenchmarkScriptImage;
