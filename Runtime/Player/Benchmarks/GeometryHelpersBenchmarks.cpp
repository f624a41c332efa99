// Vertex welding through the hash table beside a weld by sorting (sort positions, unique,
// remap), on the same data in the same run; strip conversion per index.
#include "Runtime/Player/Geometry/TriangleStrip.h"
#include "Runtime/Player/Geometry/WeldVertices.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

namespace
{
// 60,000 positions, a third of them repeats of others, shuffled; index list of two triangles per vertex.
struct WeldInput
{
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
};

// Built on the first call and shared by both weld benchmarks, so they work on identical data and
// neither times its construction.
const WeldInput& GetWeldInput()
{
    static const WeldInput input = [] {
        WeldInput made;
        // The fixed seed makes repeated runs of the same build use the same input.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
        for (int i = 0; i < 40000; ++i)
            made.positions.push_back(Vector3f(coordinate(random), coordinate(random), coordinate(random)));
        // Appending an element of the same vector is allowed even when the append reallocates. The
        // source is one of the first 40,000 entries, so these 20,000 are exact copies.
        for (int i = 0; i < 20000; ++i)
            made.positions.push_back(made.positions[random() % 40000]);
        // Without the shuffle all the repeats would sit at the end of the array.
        std::shuffle(made.positions.begin(), made.positions.end(), random);
        // Values stay below 60,000 and therefore fit in 16 bits.
        for (int i = 0; i < 120000; ++i)
            made.indices.push_back(static_cast<uint16_t>(random() % 60000));
        return made;
    }();
    return input;
}

void BM_WeldVerticesHashed(benchmark::State& state)
{
    const WeldInput& input = GetWeldInput();
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices, remap;
    for (auto _ : state)
    {
        // Both arrays are refilled with the clock stopped, so each pass starts from the same input
        // and the copying is not measured.
        state.PauseTiming();
        positions.assign(input.positions.begin(), input.positions.end());
        indices.assign(input.indices.begin(), input.indices.end());
        state.ResumeTiming();
        benchmark::DoNotOptimize(WeldVertices(positions, indices, remap));
    }
    // The rate counts input vertices, not the fewer that remain after welding.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(input.positions.size()));
}
BENCHMARK(BM_WeldVerticesHashed)->Unit(benchmark::kMicrosecond);

// The same result by sorting vertex numbers by position, keeping the first of each run.
void BM_WeldVerticesSorted(benchmark::State& state)
{
    const WeldInput& input = GetWeldInput();
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices, remap;
    std::vector<uint32_t> order;
    for (auto _ : state)
    {
        state.PauseTiming();
        positions = input.positions;
        indices = input.indices;
        state.ResumeTiming();
        const size_t n = positions.size();
        order.resize(n);
        std::iota(order.begin(), order.end(), 0u);
        // The tuple holds references, so comparing keys copies no positions; x decides first, then
        // y, then z.
        const auto key = [&](uint32_t v) { return std::tie(positions[v].x, positions[v].y, positions[v].z); };
        // Stability matters: equal positions stay in rising vertex number, which puts the lowest
        // number at the head of each run.
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
        // first[v]: the first occurrence of v's position.
        std::vector<uint32_t> first(n);
        for (size_t i = 0; i < n;)
        {
            size_t j = i;
            // The first comparison is of an entry with itself and the coordinates are finite, so j
            // moves past i and the outer loop advances.
            while (j < n && key(order[j]) == key(order[i]))
                first[order[j++]] = order[i];
            i = j;
        }
        remap.assign(n, 0);
        uint32_t kept = 0;
        // Going upwards, first[v] is never above v, so its remap entry is already set when a
        // repeat needs it. Likewise kept never exceeds v, so compacting in place overwrites no
        // position still to be read. For positions A B A C, first is 0 1 0 3, remap becomes 0 1 0
        // 2 and the kept positions are A B C.
        for (uint32_t v = 0; v < n; ++v)
        {
            if (first[v] == v)
            {
                remap[v] = static_cast<uint16_t>(kept);
                positions[kept++] = positions[v];
            }
            else
                remap[v] = remap[first[v]];
        }
        positions.resize(kept);
        // Indices still hold old vertex numbers here and are translated once the whole remap table
        // is filled.
        for (uint16_t& index : indices)
            index = remap[index];
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(input.positions.size()));
}
BENCHMARK(BM_WeldVerticesSorted)->Unit(benchmark::kMicrosecond);

void BM_StripToTriangles(benchmark::State& state)
{
    std::vector<uint16_t> strip;
    // Every 97th entry repeats the one before it, so entry 97 holds 96. The test for i > 0 keeps
    // back() off the empty vector, and the last value, 65535, just fits in 16 bits.
    for (int i = 0; i < 65536; ++i)
        strip.push_back(static_cast<uint16_t>(i % 97 == 0 && i > 0 ? strip.back() : i)); // some degenerates
    // Sized once, outside the timed loop, with three indices for each triangle counted.
    std::vector<uint16_t> triangles(size_t(CountStripTriangles(strip.data(), int32_t(strip.size()))) * 3);
    for (auto _ : state)
    {
        // Counting is repeated inside the loop, so the measured time covers both the count and the
        // conversion.
        const int32_t count = CountStripTriangles(strip.data(), int32_t(strip.size()));
        StripToTriangles(strip.data(), int32_t(strip.size()), triangles.data());
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(strip.size()));
}
BENCHMARK(BM_StripToTriangles)->Unit(benchmark::kMicrosecond);
} // namespace
