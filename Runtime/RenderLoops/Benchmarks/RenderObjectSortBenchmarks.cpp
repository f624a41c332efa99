// The forward loop's opaque sort over one frame's pass entries, side by side with std::sort on
// the same entries and order (the single-threaded floor of the same comparisons).
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/RenderLoops/ParallelIntroSort.h"
#include "Runtime/RenderLoops/RenderObjectSorting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// Entries refer to objects by index, so objects has to outlive a sort and keep its order. Only
// entries is shuffled.
struct SortFixture
{
    std::vector<RenderObject> objects;
    std::vector<RenderPassEntry> entries;

    explicit SortFixture(size_t count)
    {
        // The static initialiser runs once per process, so both benchmarks and all their counts
        // share one job system.
        static const bool started = [] {
            RunStartupCallbacks();
            CreateJobSystem();
            return true;
        }();
        (void)started;
        std::mt19937 random(17);
        objects.resize(count);
        entries.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            RenderObject& object = objects[i];
            // Four sort keys and sixteen materials over up to 20000 objects make ties common, so
            // the key alone seldom settles the order.
            object.sortKey = 0x80008000u + random() % 4;
            object.queue = 2000;
            object.materialInstanceID = int32_t(random() % 16);
            // Made-up addresses that must never be dereferenced; they only give equal ids equal
            // pointers. The +1 keeps id 0 from becoming null: material 5 gets address 384, and its
            // shader 1 gets 128.
            object.material = reinterpret_cast<Radir::Material*>(uintptr_t(object.materialInstanceID + 1) * 64);
            object.shaderInstanceID = object.materialInstanceID / 4;
            object.shader = reinterpret_cast<Shader*>(uintptr_t(object.shaderInstanceID + 1) * 64);
            object.sortDistance = float(random() % 10000) * 0.01f;
            entries[i] = {nullptr, int32_t(i), RenderPassEntry::kFirstPassBit};
        }
        std::shuffle(entries.begin(), entries.end(), random);
    }
};

void BM_OpaquePassSort(benchmark::State& state)
{
    SortFixture fixture(size_t(state.range(0)));
    dynamic_array<RenderPassEntry> entries(kMemTempAlloc);
    for (auto _ : state)
    {
        // Restoring the shuffled order is kept off the clock. Without it, later iterations would
        // sort entries that are already sorted.
        state.PauseTiming();
        entries.assign(fixture.entries.begin(), fixture.entries.end());
        state.ResumeTiming();
        JobWaitHandle fence = ScheduleOpaquePassSort(entries, fixture.objects.data(), false);
        // The sort works on entries in place, so nothing may read or refill them before this wait.
        // The measured time thus covers scheduling as well as sorting.
        WaitForJobHandle(fence);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Wall time is used because the CPU time of the calling thread would miss work done on job
// threads.
BENCHMARK(BM_OpaquePassSort)->Arg(40)->Arg(600)->Arg(2000)->Arg(20000)->UseRealTime();

void BM_OpaquePassStdSort(benchmark::State& state)
{
    SortFixture fixture(size_t(state.range(0)));
    std::vector<RenderPassEntry> entries;
    const CompareOpaquePassEntries less {fixture.objects.data(), false};
    for (auto _ : state)
    {
        state.PauseTiming();
        entries = fixture.entries;
        state.ResumeTiming();
        std::sort(entries.begin(), entries.end(), less);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpaquePassStdSort)->Arg(40)->Arg(600)->Arg(2000)->Arg(20000)->UseRealTime();
} // namespace
