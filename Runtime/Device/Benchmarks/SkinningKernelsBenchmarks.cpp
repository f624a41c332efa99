#include "Runtime/DeviceKernels/SkinningKernels.h"

#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <cstring>
#include <random>
#include <vector>

// Four-bone skinning of position, normal and tangent in vertices per second, beside a naive
// scalar loop of the same arithmetic and the FMA throughput bound: 27 four-lane multiply-adds per
// vertex (16 to blend the matrix, 11 for the three vectors), about 100 scalar ones, with no memory
// traffic. 4,096 vertices over 32 bones per iteration.
namespace
{
constexpr int kSkinVertices = 4096;
constexpr int kSkinBones = 32;

struct SkinBenchmarkMesh
{
    std::vector<float> bones;
    std::vector<float> vertices;
    std::vector<uint8_t> influences;
    std::vector<float> out;
};

const SkinBenchmarkMesh& BenchmarkMesh()
{
    static const SkinBenchmarkMesh mesh = []
    {
        SkinBenchmarkMesh m;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        m.bones.resize(16 * kSkinBones);
        for (float& f : m.bones)
            f = value(random);
        m.vertices.resize(10 * kSkinVertices);
        for (float& f : m.vertices)
            f = value(random);
        m.influences.resize(32 * kSkinVertices);
        for (int v = 0; v < kSkinVertices; ++v)
        {
            const float weights[4] = {0.4f, 0.3f, 0.2f, 0.1f};
            std::memcpy(m.influences.data() + 32 * v, weights, 16);
            for (int k = 0; k < 4; ++k)
            {
                const int32_t index = int32_t(random() % kSkinBones);
                std::memcpy(m.influences.data() + 32 * v + 16 + 4 * k, &index, 4);
            }
        }
        m.out.resize(10 * kSkinVertices);
        return m;
    }();
    return mesh;
}

void BM_SkinVertices4BonesPNT(benchmark::State& state)
{
    SkinBenchmarkMesh mesh = BenchmarkMesh();
    for (auto _ : state)
    {
        SkinVertices4BonesPNT(mesh.bones.data(), mesh.vertices.data(), mesh.vertices.data() + mesh.vertices.size(),
            mesh.influences.data(), mesh.out.data());
        benchmark::DoNotOptimize(mesh.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_SkinVertices4BonesPNT);

// The peer: what a straightforward scalar loop does with the same records.
void BM_SkinVertices4BonesPNTNaiveScalar(benchmark::State& state)
{
    SkinBenchmarkMesh mesh = BenchmarkMesh();
    for (auto _ : state)
    {
        for (int v = 0; v < kSkinVertices; ++v)
        {
            const uint8_t* record = mesh.influences.data() + 32 * v;
            float weights[4];
            int32_t indices[4];
            std::memcpy(weights, record, 16);
            std::memcpy(indices, record + 16, 16);
            float m[16] = {};
            for (int k = 0; k < 4; ++k)
                for (int e = 0; e < 16; ++e)
                    m[e] += weights[k] * mesh.bones[size_t(16 * indices[k] + e)];
            const float* in = mesh.vertices.data() + 10 * v;
            float* out = mesh.out.data() + 10 * v;
            for (int r = 0; r < 3; ++r)
            {
                out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
                out[3 + r] = m[r] * in[3] + m[4 + r] * in[4] + m[8 + r] * in[5];
                out[6 + r] = m[r] * in[6] + m[4 + r] * in[7] + m[8 + r] * in[8];
            }
            out[9] = in[9];
        }
        benchmark::DoNotOptimize(mesh.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_SkinVertices4BonesPNTNaiveScalar);

// The ceiling: 27 vector multiply-adds per vertex over twelve independent chains (two rounds of
// twelve, then three), enough chains that throughput, not latency, limits them; nothing loaded or
// stored.
__attribute__((target("fma"))) void RunFmaBound(int vertices)
{
    constexpr int kChains = 12;
    __m128 chains[kChains];
    for (int c = 0; c < kChains; ++c)
        chains[c] = _mm_set1_ps(float(c));
    const __m128 a = _mm_set1_ps(0.999f);
    const __m128 b = _mm_set1_ps(0.001f);
    for (int v = 0; v < vertices; ++v)
    {
        for (int round = 0; round < 2; ++round)
            for (int c = 0; c < kChains; ++c)
                chains[c] = _mm_fmadd_ps(chains[c], a, b);
        for (int c = 0; c < 3; ++c)
            chains[c] = _mm_fmadd_ps(chains[c], a, b);
    }
    for (const __m128& chain : chains)
        benchmark::DoNotOptimize(chain);
}

void BM_SkinFmaThroughputBound(benchmark::State& state)
{
    if (!__builtin_cpu_supports("fma"))
    {
        state.SkipWithError("this processor has no FMA");
        return;
    }
    for (auto _ : state)
        RunFmaBound(kSkinVertices);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_SkinFmaThroughputBound);
} // namespace
