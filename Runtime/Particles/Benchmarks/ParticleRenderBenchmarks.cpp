// 10,000 camera-facing billboards (208 bytes each) written into a buffer, beside a memcpy of the
// same bytes into the same buffer; the render sort by distance of 10,000 particles (keys, sort and
// the in-place row permutation), beside std::sort of 10,000 64-bit keys.
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr int kRenderParticles = 10000;

// The same seed gives the same rows again, which lets the sort benchmark rebuild an identical
// unsorted store for every pass.
void FillStore(ParticleStore& store, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-5.0f, 5.0f);
    store.Resize(kRenderParticles);
    for (size_t i = 0; i < kRenderParticles; ++i)
    {
        // z runs from -15 to -5. With the identity camera of CompletedContext, which looks along
        // negative z, all the particles lie in front of it.
        store.position[i] = Vector3f(place(random), place(random), -10.0f + place(random));
        store.rotationZ[i] = place(random);
        store.size[i] = 1.0f;
    }
}

ParticleRenderContext CompletedContext(const ParticleRenderParameters& parameters)
{
    ParticleRenderContext context;
    context.worldToCamera = Matrix4x4f::identity;
    context.particleToWorld = Matrix4x4f::identity;
    context.systemRotation = Matrix4x4f::identity;
    // Negative because depths in front of the camera are negative, so the product of the two is a
    // positive size limit.
    context.maxSizeScale = -parameters.m_MaxParticleSize * 2.0f;
    // The input fields above must be filled first, and the matrices completed before the axes.
    CompleteContextMatrices(context);
    CompleteContextAxes(context, parameters);
    return context;
}

void BM_ParticleBillboards_Write10000(benchmark::State& state)
{
    ParticleStore store;
    FillStore(store, 7);
    const ParticleRenderParameters parameters;
    const ParticleRenderContext context = CompletedContext(parameters);
    std::vector<uint32_t> colors(kRenderParticles, 0xFFFFFFFFu);
    std::vector<float> sizes(kRenderParticles, 1.0f);
    // Four vertices per billboard, 52 bytes each, make up the 208 bytes. All the buffers are
    // allocated before the loop, so only the writing is timed.
    std::vector<ParticleVertex> out(size_t(kRenderParticles) * 4);
    for (auto _ : state)
    {
        WriteBillboards(
            context, parameters, store, colors.data(), sizes.data(), nullptr, kRenderParticles, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Widened to 64 bits before multiplying, because at 2,080,000 bytes per pass a 32-bit product
    // would overflow after about a thousand passes.
    state.SetBytesProcessed(int64_t(state.iterations()) * kRenderParticles * 208);
}

// Peer: the same 2,080,000 bytes copied into the same destination.
void BM_Memcpy_Billboards10000(benchmark::State& state)
{
    std::vector<uint8_t> source(size_t(kRenderParticles) * 208, 0x5A);
    std::vector<ParticleVertex> out(size_t(kRenderParticles) * 4);
    for (auto _ : state)
    {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kRenderParticles * 208);
}

void BM_ParticleSort_ByDistance10000(benchmark::State& state)
{
    const ParticleRenderParameters parameters;
    const ParticleRenderContext context = CompletedContext(parameters);
    ParticleStore fresh;
    FillStore(fresh, 11);
    for (auto _ : state)
    {
        // The sort works in place, so a second pass over the same store would find it already
        // ordered. The refill happens with the clock stopped.
        state.PauseTiming();
        ParticleStore store;
        FillStore(store, 11);
        state.ResumeTiming();
        SortParticlesForRendering(store, context, 1);
        benchmark::DoNotOptimize(store.position.data());
    }
}

// Peer: std::sort of 10,000 64-bit keys (index in the low word, key bits in the high word).
void BM_StdSort_Keys10000(benchmark::State& state)
{
    std::mt19937_64 random(11);
    std::vector<uint64_t> keys(kRenderParticles);
    for (uint64_t& key : keys)
        key = random();
    std::vector<uint64_t> work(keys.size());
    for (auto _ : state)
    {
        state.PauseTiming();
        // work already has the right size, so the copy reuses its storage. It restores the random
        // order that the previous pass sorted away.
        work = keys;
        state.ResumeTiming();
        // Descending order puts the largest key first.
        std::sort(work.begin(), work.end(), std::greater<uint64_t>());
        benchmark::DoNotOptimize(work.data());
    }
}
} // namespace

BENCHMARK(BM_ParticleBillboards_Write10000);
BENCHMARK(BM_Memcpy_Billboards10000);
BENCHMARK(BM_ParticleSort_ByDistance10000);
BENCHMARK(BM_StdSort_Keys10000);
