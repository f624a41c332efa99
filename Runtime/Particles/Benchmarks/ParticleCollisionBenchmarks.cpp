// One frame of 10,000 particles raining on a small 3D world (a floor, spheres and boxes) through
// the collision module at each quality, with the queries it made per frame; beside it the peer,
// the same 10,000 sweeps handed straight to the world with no module around them. The frame
// budget is 33.3 ms. And ten minutes of an emitter moving across the world at medium quality:
// the voxel cache's entries and bucket memory at the end, which stay under its cap.
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemParameters.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticleTestWorld3D.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/ParticleCollisionQuery.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// Named, so that its helpers stay apart from the other benchmark files of a unity batch.
namespace collision_benchmarks
{
constexpr int kParticles = 10000;
constexpr float kFrame = 1.0f / 30.0f;
// The frame's ray budget for a system at medium and low quality.
constexpr int64_t kRayBudget = 256;

const ParticleTestWorld3D& World()
{
    static ParticleTestWorld3D world;
    static const bool built = []
    {
        ParticleTestWorld3D& made = world;
        made.AddPlane(Plane(0.0f, 1.0f, 0.0f, 0.0f), {1, 1});
        for (int i = 0; i < 8; ++i)
        {
            made.AddSphere(Vector3f(float(i) * 4.0f - 14.0f, 0.5f, 3.0f), 1.0f, {10 + i, 10 + i});
            made.AddBox(Vector3f(float(i) * 4.0f - 15.0f, 0.0f, -4.0f), Vector3f(float(i) * 4.0f - 13.0f, 1.0f, -2.0f),
                {20 + i, 20 + i});
        }
        return true;
    }();
    (void)built;
    return world;
}

// Particles of size 0.1 over a 32 x 16 field at heights up to 2, falling at 3 to 6 units/s, the
// field centred on `centerX`.
void Rain(ParticleStore& store, float centerX, int count = kParticles)
{
    store.Resize(size_t(count));
    uint32_t seed = 12345;
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < count; ++i)
    {
        store.position[i] = Vector3f(centerX - 16.0f + 32.0f * next(), 0.05f + 2.0f * next(), -8.0f + 16.0f * next());
        store.velocity[i] = Vector3f(next() - 0.5f, -3.0f - 3.0f * next(), next() - 0.5f);
        store.size[i] = 0.1f;
        store.agePercent[i] = 10.0f;
        store.inverseStartLifetime[i] = 0.2f;
    }
}

CollisionModule WorldCollision(int quality)
{
    CollisionModule collision;
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.quality = quality;
    return collision;
}

void BM_WorldCollisionFrame(benchmark::State& state)
{
    const int quality = int(state.range(0));
    SetIRaycast(const_cast<ParticleTestWorld3D*>(&World()));
    ParticleSystemParameters parameters;
    parameters.moveWithTransform = false;
    ParticleSystemRunState runState;
    CollisionModule collision = WorldCollision(quality);
    ParticleStore store;
    const int64_t before = World().QueriesSeen();
    int64_t frame = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Rain(store, 0.0f);
        state.ResumeTiming();
        // Low quality queries every fifth frame only; the others are served by the cache.
        int64_t budget = quality == 0 ? kParticles : kRayBudget;
        if (quality == 2 && frame % 5 != 0)
            budget = 0;
        runState.collisionRayBudget = budget;
        collision.Update(parameters, runState, store, 0, kFrame);
        benchmark::DoNotOptimize(store.velocity.data());
        ++frame;
    }
    SetIRaycast(nullptr);
    state.counters["queries/frame"] = double(World().QueriesSeen() - before) / double(frame);
    state.counters["survivors"] = double(store.Count());
    state.counters["budget_ms"] = 33.3;
}
BENCHMARK(BM_WorldCollisionFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("quality")->Unit(benchmark::kMillisecond);

// Peer: the same 10,000 sweeps built in a plain loop and handed to the world in one call.
void BM_PlainWorldSweeps(benchmark::State& state)
{
    ParticleStore store;
    Rain(store, 0.0f);
    std::vector<ParticleCollisionQuery> queries(kParticles);
    std::vector<ParticleCollisionHit> hits(kParticles);
    for (auto _ : state)
    {
        for (int i = 0; i < kParticles; ++i)
            queries[i] = ParticleCollisionQuery {
                uint32_t(i), store.position[i] - store.velocity[i] * kFrame, store.position[i], 0.05f};
        benchmark::DoNotOptimize(
            World().ParticleWorldCollision(queries.data(), kParticles, hits.data(), ~0u, true, 256, 0, true));
    }
    state.counters["queries/frame"] = kParticles;
}
BENCHMARK(BM_PlainWorldSweeps)->Unit(benchmark::kMillisecond);

// Ten minutes at 30 frames a second of 2,000 particles around an emitter crossing the world at
// 5 units/s, at medium quality: every frame's window adds cells the emitter never visits again.
void BM_CacheAfterTenMinutesOfAMovingEmitter(benchmark::State& state)
{
    SetIRaycast(const_cast<ParticleTestWorld3D*>(&World()));
    ParticleSystemParameters parameters;
    parameters.moveWithTransform = false;
    size_t entries = 0, buckets = 0, capacity = 0;
    for (auto _ : state)
    {
        ParticleSystemRunState runState;
        CollisionModule collision = WorldCollision(1);
        ParticleStore store;
        for (int frame = 0; frame < 10 * 60 * 30; ++frame)
        {
            Rain(store, 5.0f * float(frame) * kFrame, 2000);
            runState.collisionRayBudget = kRayBudget;
            collision.Update(parameters, runState, store, 0, kFrame);
        }
        entries = collision.GetCache().GetSize();
        buckets = collision.GetCache().GetBucketCount();
        capacity = collision.GetCache().GetCapacity();
    }
    SetIRaycast(nullptr);
    state.counters["entries"] = double(entries);
    state.counters["cap"] = double(capacity);
    state.counters["bucket_bytes"] = double(buckets * 32);
}
BENCHMARK(BM_CacheAfterTenMinutesOfAMovingEmitter)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace collision_benchmarks
