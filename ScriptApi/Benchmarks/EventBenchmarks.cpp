// Firing an event with four runtime listeners beside four direct calls of the same method, with a
// reference argument (a firing then takes no managed memory: the argument array is reused).
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Benchmarks/BenchmarkScripts.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Events/SerializableEvent.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kEventListenerCount = 4;

void BM_EventFireFourListeners(benchmark::State& state)
{
    StartEngineForBenchmarks();
    using Event = RadirEngine::Events::SerializableEvent<managed::Object*>;
    Event* event = Event::New();
    const managed::Method* hear
        = managed::ClassOf<BenchListener>()->FindMethod("Hear", 1, managed::kSearchInstanceOnly);
    for (int i = 0; i < kEventListenerCount; ++i)
        event->AddRuntimeListener(
            RadirEngine::Events::EventAction<managed::Object*>::Create(managed::New<BenchListener>(), hear));
    managed::Object* argument = managed::New<BenchListener>();
    event->Fire(argument); // builds the executing list once
    const ManagedAllocationMark before = MarkManagedAllocations();
    for (auto _ : state)
        event->Fire(argument);
    CountManagedBytes(state, before, 1.0, "managedBytesPerFiring");
}
BENCHMARK(BM_EventFireFourListeners);

void BM_EventDirectCallsFourListeners(benchmark::State& state)
{
    StartEngineForBenchmarks();
    BenchListener* listeners[kEventListenerCount];
    for (BenchListener*& listener : listeners)
        listener = managed::New<BenchListener>();
    managed::Object* argument = managed::New<BenchListener>();
    for (auto _ : state)
    {
        for (BenchListener* listener : listeners)
        {
            benchmark::DoNotOptimize(listener);
            listener->Hear(argument);
        }
    }
    benchmark::DoNotOptimize(listeners[0]->heard);
}
BENCHMARK(BM_EventDirectCallsFourListeners);
} // namespace
