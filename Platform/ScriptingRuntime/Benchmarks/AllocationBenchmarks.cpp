// Allocation rate of small managed objects and strings on the collected heap.

#include "Platform/ScriptingRuntime/Benchmarks/BenchmarkRuntime.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <benchmark/benchmark.h>

using RuntimeBenchmarks::Counter;

namespace
{
void BM_AllocateSmallObject(benchmark::State& state)
{
    // Kept ahead of the class lookup and outside the timed loop, so start-up is not measured.
    RuntimeBenchmarks::EnsureStarted();
    managed::Class* klass = managed::ClassOf<Counter>();
    // The objects are dropped at once, so any collection the heap runs meanwhile counts in the
    // time.
    for (auto _ : state)
        benchmark::DoNotOptimize(managed::Heap::AllocateObject(klass));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AllocateSmallObject);

void BM_AllocateShortString(benchmark::State& state)
{
    RuntimeBenchmarks::EnsureStarted();
    // Starts from UTF-8 text on each pass, so the rate covers making the string's contents as well
    // as its memory.
    for (auto _ : state)
        benchmark::DoNotOptimize(managed::String::NewFromUTF8("PlayerMotor"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AllocateShortString);
} // namespace
