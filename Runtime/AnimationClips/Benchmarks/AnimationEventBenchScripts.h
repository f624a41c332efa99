#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"

// The script component the event benchmarks call: one float method that sums its arguments.
namespace AnimationEventBench
{
struct EventSink : RadirEngine::MonoBehaviour
{
    float sum;
    void OnStep(float value) { sum += value; }
};
RADIR_MANAGED_TYPE(EventSink);

extern const managed::ImageDefinition kEventBenchImage;
} // namespace AnimationEventBench
