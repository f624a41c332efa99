// The shadow-map renderer's caster sort over one map's 24-byte records, beside std::sort of the
// same records by the same key.
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapRendering.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// Keys as a scene gives them: a few materials and meshes, depths spread over the map, a tenth
// of the casters two-sided.
std::vector<ShadowSortRecord> MakeShadowRecords(size_t count)
{
    static const bool started = []
    {
        RunStartupCallbacks();
        CreateJobSystem();
        return true;
    }();
    (void)started;
    std::mt19937 random(23);
    std::vector<ShadowSortRecord> records(count);
    for (size_t i = 0; i < count; ++i)
    {
        records[i].key = MakeShadowSortKey(
            random() % 10 == 0, int32_t(random() % 12), random() % 40, float(random() % 10000) * 0.0001f);
        records[i].caster = int32_t(i);
        records[i].part = int64_t(i);
    }
    return records;
}

void BM_ShadowCasterSort(benchmark::State& state)
{
    const std::vector<ShadowSortRecord> source = MakeShadowRecords(size_t(state.range(0)));
    std::vector<ShadowSortRecord> records;
    for (auto _ : state)
    {
        state.PauseTiming();
        records = source;
        state.ResumeTiming();
        ParallelSortShadowKeys(records.data(), int(records.size()));
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShadowCasterSort)->Arg(60)->Arg(1000)->Arg(10000)->UseRealTime();

void BM_ShadowCasterStdSort(benchmark::State& state)
{
    const std::vector<ShadowSortRecord> source = MakeShadowRecords(size_t(state.range(0)));
    std::vector<ShadowSortRecord> records;
    for (auto _ : state)
    {
        state.PauseTiming();
        records = source;
        state.ResumeTiming();
        std::sort(records.begin(), records.end(),
            [](const ShadowSortRecord& a, const ShadowSortRecord& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShadowCasterStdSort)->Arg(60)->Arg(1000)->Arg(10000)->UseRealTime();
} // namespace
