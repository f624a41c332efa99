/*
 * Times the shader property sheet and the property name registry against plain standard containers
 * doing the same work. The sheet's writes are compared with a hash map and a linear array scan,
 * its lookups with a hash map, and name-to-id lookup with a map keyed by strings. Each benchmark
 * prepares names, ids and contents before its timed loop, and reports items per property or name
 * so that the figures can be compared directly.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kSheetProperties = 30;

void EnsureShaderRegistries()
{
    // The comma expression runs the callbacks and yields true. A function-local static is
    // initialised once, so later calls do nothing more.
    static const bool started = (RunStartupCallbacks(), true);
    (void)started;
}

std::vector<int32_t> SheetPropertyIDs()
{
    EnsureShaderRegistries();
    std::vector<int32_t> ids;
    for (int i = 0; i < kSheetProperties; ++i)
    {
        int32_t id = FastPropertyName::kInvalid;
        // Names become ids here, outside the timed loops, so those measure access by id alone.
        FastPropertyName::Init(id, ("_BenchVector" + std::to_string(i)).c_str());
        ids.push_back(id);
    }
    return ids;
}

// Find and overwrite every one of 30 vectors, as a material update does.
void BM_SheetSetVector(benchmark::State& state)
{
    const std::vector<int32_t> ids = SheetPropertyIDs();
    // Filled before timing, so the loop below overwrites existing entries and adds none.
    ShaderPropertySheet sheet(kMemShader);
    for (int32_t id : ids)
        sheet.SetVector(id, Vector4f(), false);
    float value = 0;
    for (auto _ : state)
    {
        for (int32_t id : ids)
            sheet.SetVector(id, Vector4f(value, value, value, 1), false);
        value += 1;
        // Keeps the compiler from dropping stores whose results nothing reads.
        benchmark::ClobberMemory();
    }
    // An iteration handles 30 properties, so the reported rate is per property.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSheetProperties);
}
BENCHMARK(BM_SheetSetVector);

void BM_UnorderedMapSetVector(benchmark::State& state)
{
    const std::vector<int32_t> ids = SheetPropertyIDs();
    std::unordered_map<int, Vector4f> map;
    for (int32_t id : ids)
        map[id] = Vector4f();
    float value = 0;
    for (auto _ : state)
    {
        for (int32_t id : ids)
            map[id] = Vector4f(value, value, value, 1);
        value += 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSheetProperties);
}
BENCHMARK(BM_UnorderedMapSetVector);

// The id sits next to its value, so a scan for an id also steps over the vectors in between.
struct ScannedVector
{
    int32_t id;
    Vector4f value;
};

void BM_ArrayScanSetVector(benchmark::State& state)
{
    const std::vector<int32_t> ids = SheetPropertyIDs();
    std::vector<ScannedVector> array;
    for (int32_t id : ids)
        array.push_back(ScannedVector {id, Vector4f()});
    float value = 0;
    for (auto _ : state)
    {
        for (int32_t id : ids)
        {
            // The ids come in array order, so the entry at position i takes i + 1 comparisons: 1 +
            // 2 + ... + 30 = 465 for one pass.
            for (ScannedVector& entry : array)
            {
                if (entry.id == id)
                {
                    entry.value = Vector4f(value, value, value, 1);
                    break;
                }
            }
        }
        value += 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSheetProperties);
}
BENCHMARK(BM_ArrayScanSetVector);

void BM_SheetFindVector(benchmark::State& state)
{
    const std::vector<int32_t> ids = SheetPropertyIDs();
    ShaderPropertySheet sheet(kMemShader);
    for (int32_t id : ids)
        sheet.SetVector(id, Vector4f(1, 2, 3, 4), false);
    for (auto _ : state)
    {
        for (int32_t id : ids)
            benchmark::DoNotOptimize(sheet.FindVector(id));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSheetProperties);
}
BENCHMARK(BM_SheetFindVector);

void BM_UnorderedMapFindVector(benchmark::State& state)
{
    const std::vector<int32_t> ids = SheetPropertyIDs();
    std::unordered_map<int, Vector4f> map;
    for (int32_t id : ids)
        map[id] = Vector4f(1, 2, 3, 4);
    for (auto _ : state)
    {
        // Only the iterator is kept alive; the vector behind it is not read.
        for (int32_t id : ids)
            benchmark::DoNotOptimize(map.find(id));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSheetProperties);
}
BENCHMARK(BM_UnorderedMapFindVector);

std::vector<std::string> InterningNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
        names.push_back("_BenchProperty" + std::to_string(i));
    return names;
}

// Turning a name that is already known into its id, as scripts do with every property call.
void BM_PropertyNameInit(benchmark::State& state)
{
    EnsureShaderRegistries();
    const std::vector<std::string> names = InterningNames();
    int32_t id = FastPropertyName::kInvalid;
    // This first pass makes the names known, so the loop times lookups and not registration.
    for (const std::string& name : names)
        FastPropertyName::Init(id, name.c_str());
    for (auto _ : state)
    {
        for (const std::string& name : names)
        {
            FastPropertyName::Init(id, name.c_str());
            benchmark::DoNotOptimize(id);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
}
BENCHMARK(BM_PropertyNameInit);

void BM_UnorderedMapNameToID(benchmark::State& state)
{
    const std::vector<std::string> names = InterningNames();
    std::unordered_map<std::string, int> map;
    // The size is taken before the insert, so the ids run from 0 to 199.
    for (const std::string& name : names)
        map.emplace(name, int(map.size()));
    for (auto _ : state)
    {
        // The key type is std::string, so a lookup from a C string first builds a temporary
        // string, and that is part of the measured time. Each name was added above, so the result
        // of find can be dereferenced without a check.
        for (const std::string& name : names)
            benchmark::DoNotOptimize(map.find(name.c_str())->second);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
}
BENCHMARK(BM_UnorderedMapNameToID);
} // namespace
