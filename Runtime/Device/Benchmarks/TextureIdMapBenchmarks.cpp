/*
 * Compares TextureIdMap with std::unordered_map for inserting and finding the same consecutive
 * ids. The insert runs build a new map in every iteration, while the find runs fill one map before
 * timing and then look up each stored id.
 */
#include "Runtime/Device/TextureIdMap.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

namespace
{
constexpr int kTextureIdCount = 10000;

// Ids as the device hands them out: consecutive from 11.
std::vector<int32_t> TextureIds()
{
    // The ids run from 11 to 10010 without gaps or duplicates.
    std::vector<int32_t> ids(kTextureIdCount);
    for (int i = 0; i < kTextureIdCount; ++i)
        ids[size_t(i)] = 11 + i;
    return ids;
}

void BM_TextureIdMapInsert(benchmark::State& state)
{
    const std::vector<int32_t> ids = TextureIds();
    for (auto _ : state)
    {
        // Constructing, growing and destroying the map are all part of the measured time. The
        // stored value is just a convenient non-null pointer.
        TextureIdMap map;
        for (int32_t id : ids)
            map.Insert(id, &map);
        benchmark::DoNotOptimize(map.GetElementCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureIdCount);
}
BENCHMARK(BM_TextureIdMapInsert);

void BM_UnorderedMapInsert(benchmark::State& state)
{
    const std::vector<int32_t> ids = TextureIds();
    for (auto _ : state)
    {
        // No reserve call, so rehashing during growth is included.
        std::unordered_map<int32_t, void*> map;
        for (int32_t id : ids)
            map.emplace(id, &map);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureIdCount);
}
BENCHMARK(BM_UnorderedMapInsert);

void BM_TextureIdMapFind(benchmark::State& state)
{
    const std::vector<int32_t> ids = TextureIds();
    TextureIdMap map;
    for (int32_t id : ids)
        map.Insert(id, &map);
    for (auto _ : state)
    {
        // Every lookup is a hit; the cost of a miss is not measured.
        for (int32_t id : ids)
            benchmark::DoNotOptimize(map.Find(id));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureIdCount);
}
BENCHMARK(BM_TextureIdMapFind);

void BM_UnorderedMapFind(benchmark::State& state)
{
    // Same ids and order as the TextureIdMap run, so the two lookup patterns match.
    const std::vector<int32_t> ids = TextureIds();
    std::unordered_map<int32_t, void*> map;
    for (int32_t id : ids)
        map.emplace(id, &map);
    for (auto _ : state)
    {
        for (int32_t id : ids)
            benchmark::DoNotOptimize(map.find(id));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTextureIdCount);
}
BENCHMARK(BM_UnorderedMapFind);
} // namespace
