/*
 * Describes the EventSink script class to the scripting runtime and puts it in an image of its
 * own, so benchmarks can find OnStep by name.
 */
#include "Runtime/AnimationClips/Benchmarks/AnimationEventBenchScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace AnimationEventBench
{
RADIR_MANAGED_CLASS(EventSink, RadirEngine::MonoBehaviour, "AnimationEventBench", "EventSink")
{
    RADIR_FIELD(sum);
    RADIR_METHOD(OnStep);
}

const managed::ImageDefinition kEventBenchImage = managed::MakeImageDefinition<EventSink>("AnimationEventBench.dll");
} // namespace AnimationEventBench
