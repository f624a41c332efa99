// 1,000 script behaviours, each resuming a coroutine that yields null, per resume, beside 1,000
// behaviours with one Update call each, per call: both through real player-loop frames.
#include "Platform/ScriptingRuntime/Heap.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
constexpr int kBenchBehaviourCount = 1000;

void AddBenchBehaviours(PlayerFrameDriver& frames, const char* className)
{
    ScriptingClassPtr klass = ScriptingClassFromName("", "", className);
    if (klass == nullptr)
        std::abort();
    for (int i = 0; i < kBenchBehaviourCount; ++i)
    {
        CoreString error;
        Radir::GameObject& gameObject = frames.NewObject(FormatString("%s %d", className, i).c_str());
        if (AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error) == nullptr)
            std::abort();
    }
    // Start runs (and the coroutines take their first step) in the first frame.
    frames.Frame();
    frames.Frame();
}

void RunBenchFrames(benchmark::State& state, const char* className)
{
    StartEngineForBenchmarks();
    PlayerFrameDriver frames;
    AddBenchBehaviours(frames, className);
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        frames.Frame();
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchBehaviourCount);
    CountManagedBytes(state, before, kBenchBehaviourCount, "managedBytesPerBehaviour");
}

// Each item is one resume of one behaviour's coroutine (the frame's fixed cost shared by 1,000).
void BM_CoroutineResumeYieldNull(benchmark::State& state)
{
    RunBenchFrames(state, "BenchCoroutineBehaviour");
}
BENCHMARK(BM_CoroutineResumeYieldNull)->Unit(benchmark::kMicrosecond);

// Each item is one Update call of one behaviour.
void BM_UpdateCallPerBehaviour(benchmark::State& state)
{
    RunBenchFrames(state, "BenchUpdateBehaviour");
}
BENCHMARK(BM_UpdateCallPerBehaviour)->Unit(benchmark::kMicrosecond);
} // namespace
