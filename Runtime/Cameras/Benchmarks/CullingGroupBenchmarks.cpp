// Culling groups over 10,000 spheres (visibility against six planes and three distance bands)
// on the culling jobs, beside a plain single-threaded loop of the same tests; and the LOD
// selection of 10,000 groups for one camera beside a plain loop of the same band walk.
// Counters: spheres or groups per microsecond.
#include "Runtime/Cameras/Benchmarks/BenchmarkFrustum.h"
#include "Runtime/Cameras/Culling/CullingGroup.h"
#include "Runtime/Cameras/Culling/CullingGroupManager.h"
#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/Cameras/Culling/LODGroupManager.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kGroupBenchmarkSpheres = 10000;
constexpr int kGroupBenchmarkLODGroups = 10000;
// Passed both as the group's target camera and to the scheduling call, so the two have to stay the
// same number.
constexpr int32_t kGroupBenchmarkCamera = 77;

void StartCullingGroupBenchmarks()
{
    // The static's initializer runs once, however many scenes or benchmarks call this, and an
    // already existing job queue is kept.
    static const bool started = []
    {
        RunStartupCallbacks();
        if (GetJobQueue() == nullptr)
            CreateJobSystem();
        return true;
    }();
    (void)started;
}

// The spheres, bands and planes that the job benchmark and the plain loop both read, so their
// counters compare the same work. The group is declared last and is therefore destroyed before the
// arrays whose pointers it was given.
struct SphereScene
{
    std::vector<float4> spheres;
    float distances[3] = {20.0f, 60.0f, 120.0f};
    SceneCullingParameters parameters;
    std::unique_ptr<CullingGroup> group;

    SphereScene()
    {
        // Runs before the group is created and before anything is scheduled, since the job system
        // has to exist by then.
        StartCullingGroupBenchmarks();
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-200.0f, 200.0f);
        // The centre goes in the first three components and the radius in the fourth, cycling
        // through 1, 2, 3 and 4: sphere 6 gets 1 + 6 % 4 = 3. The vector is filled completely
        // before its data pointer is handed over, because growth could move the storage.
        for (int i = 0; i < kGroupBenchmarkSpheres; ++i)
            spheres.push_back(float4 {spread(random), spread(random), spread(random), 1.0f + float(i % 4)});
        SetBenchmarkFrustumPlanes(parameters);
        group = std::make_unique<CullingGroup>();
        group->SetBoundingSpheres(spheres.data(), kGroupBenchmarkSpheres);
        group->SetBoundingDistances(distances, 3);
        group->SetTargetCamera(kGroupBenchmarkCamera);
    }
};

SphereScene& Spheres()
{
    // Built on the first call, which the benchmarks make ahead of their timed loop, so the setup
    // is not measured.
    static SphereScene scene;
    return scene;
}

void BM_CullingGroupJobs(benchmark::State& state)
{
    SphereScene& scene = Spheres();
    CullResults results;
    for (auto _ : state)
    {
        // A new handle per iteration; waiting on it inside the loop makes the time cover
        // scheduling as well as the jobs' work.
        JobWaitHandle fence;
        ScheduleCullingGroupJobs(
            fence, scene.parameters, kGroupBenchmarkCamera, results, *GetCullingGroupManagerPtr(), JobWaitHandle());
        WaitForJobHandle(fence);
        benchmark::DoNotOptimize(scene.group->GetStates());
    }
    // Millions per second equal units per microsecond: 100 iterations over 10,000 spheres give
    // 1.0, and if they took 0.01 s the rate is 100 spheres/us.
    state.counters["spheres/us"] = benchmark::Counter(
        double(kGroupBenchmarkSpheres) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
// Wall time is used because work done on worker threads would not show in this thread's CPU time.
BENCHMARK(BM_CullingGroupJobs)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The yardstick: one sphere at a time, each plane in turn, each band in turn.
void BM_PlainSphereLoop(benchmark::State& state)
{
    SphereScene& scene = Spheres();
    std::vector<uint8_t> states(kGroupBenchmarkSpheres);
    // The squares of the scene's 20, 60 and 120; a change to the distances there has to be
    // repeated here.
    const float squaredBands[3] = {400.0f, 3600.0f, 14400.0f};
    for (auto _ : state)
    {
        for (int i = 0; i < kGroupBenchmarkSpheres; ++i)
        {
            const float4 s = scene.spheres[size_t(i)];
            // Squared distance from the origin, where the camera stands, less the squared radius,
            // which avoids a square root. A sphere at (30, 0, 0) with radius 2 gives 900 - 4 =
            // 896, above 400 but not 3600, so it lands in band 1.
            const float squared = s[0] * s[0] + s[1] * s[1] + s[2] * s[2] - s[3] * s[3];
            uint8_t value = 0;
            // Counts the bands passed, giving 0 up to 20 and 3 beyond 120.
            for (float band : squaredBands)
                value += squared > band ? 1 : 0;
            bool visible = true;
            for (int p = 0; p < scene.parameters.planeCount && visible; ++p)
            {
                const Plane& plane = scene.parameters.planes[p];
                // A sphere fails a plane only when its centre lies more than its radius behind it;
                // the loop condition then skips the remaining planes.
                visible = plane.normal.x * s[0] + plane.normal.y * s[1] + plane.normal.z * s[2] + plane.d >= -s[3];
            }
            states[size_t(i)] = visible ? uint8_t(value | kCullingGroupVisibleBit) : value;
        }
        benchmark::DoNotOptimize(states.data());
        // Makes the compiler treat the states as written in each iteration instead of dropping the
        // stores.
        benchmark::ClobberMemory();
    }
    state.counters["spheres/us"] = benchmark::Counter(
        double(kGroupBenchmarkSpheres) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainSphereLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Time for the LOD manager, moved by hand so that the selection does not depend on the real clock.
double gLODBenchmarkNow = 0.0;
double LODBenchmarkClock()
{
    return gLODBenchmarkNow;
}

struct LODScene
{
    LODGroupManager manager;
    std::vector<LODGroupRecord> records;

    LODScene()
    {
        manager.SetClock(&LODBenchmarkClock);
        std::mt19937 random(9);
        std::uniform_real_distribution<float> spread(-300.0f, 300.0f);
        for (int i = 0; i < kGroupBenchmarkLODGroups; ++i)
        {
            LODGroupRecord record;
            record.worldReferencePoint[0] = spread(random);
            record.worldReferencePoint[1] = spread(random);
            record.worldReferencePoint[2] = spread(random);
            // Three levels ending at 60, 150 and 400. The cull limit equals the last end, so no
            // gap lies between the last level and culling. Positions reach about 520 from the
            // origin, so some groups are culled.
            record.levelCount = 3;
            record.bandEnds[0] = 60.0f;
            record.bandEnds[1] = 150.0f;
            record.bandEnds[2] = 400.0f;
            record.fadeModes[1] = 20.0f; // crossfade near the end of level 1
            record.cullLimit = 400.0f;
            manager.AddLODGroup(record);
            records.push_back(record);
        }
    }
};

LODScene& LODGroups()
{
    static LODScene scene;
    return scene;
}

// The manager keys its per-camera data by address only: no camera object is needed to time it.
const Camera& BenchmarkCameraKey()
{
    // Static, so the address and with it the manager's key is the same in each iteration.
    static const int key = 0;
    return *reinterpret_cast<const Camera*>(&key);
}

void BM_LODGroupManagerSelection(benchmark::State& state)
{
    LODScene& scene = LODGroups();
    CameraLODParameters camera;
    // The plain loop's factor k is built from the same 60 degrees; change both together.
    camera.fieldOfView = 60.0f;
    for (auto _ : state)
    {
        gLODBenchmarkNow += 1.0; // past the 1 ms throttle every time
        const LODCullResult result = scene.manager.ComputeCameraLOD(camera, BenchmarkCameraKey(), 0.016f);
        benchmark::DoNotOptimize(result.masks);
    }
    state.counters["groups/us"] = benchmark::Counter(
        double(kGroupBenchmarkLODGroups) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LODGroupManagerSelection)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The yardstick: the distance and the first band it falls in, crossfade included, group by group.
void BM_PlainLODLoop(benchmark::State& state)
{
    LODScene& scene = LODGroups();
    std::vector<uint8_t> masks(kGroupBenchmarkLODGroups);
    std::vector<float> fades(kGroupBenchmarkLODGroups);
    // Scales distance by the field of view: 2 * tan(30 degrees) is about 1.155, so a group 100
    // units away is compared with the bands as 115.5 and falls in level 1.
    const float k = 2.0f * std::tan(60.0f * float(M_PI) / 360.0f);
    for (auto _ : state)
    {
        for (size_t i = 0; i < scene.records.size(); ++i)
        {
            const LODGroupRecord& r = scene.records[i];
            const float x = r.worldReferencePoint[0];
            const float y = r.worldReferencePoint[1];
            const float z = r.worldReferencePoint[2];
            const float d = k * std::sqrt(x * x + y * y + z * z);
            uint8_t mask = 0;
            float fade = 0.0f;
            // Beyond the cull limit the loop body never runs and the mask stays 0. At exactly 400
            // it runs, but no band end is greater, so the mask is 0 there too.
            for (int level = 0; level < r.levelCount && d <= r.cullLimit; ++level)
            {
                if (d >= r.bandEnds[level])
                    continue;
                const float width = r.fadeModes[level];
                const bool fading = width > 0.0f && r.bandEnds[level] - d < width;
                // While fading, the level and the next one are both set. At d = 140 level 1 has 10
                // of its 20 units left, so the mask is 3 << 1 = 6 and the fade 0.5; at d = 100 the
                // mask is 2 and the fade 0.
                mask = uint8_t(fading ? 3u << level : 1u << level);
                fade = fading ? (r.bandEnds[level] - d) / width : 0.0f;
                break;
            }
            masks[i] = mask;
            fades[i] = fade;
        }
        benchmark::DoNotOptimize(masks.data());
        benchmark::DoNotOptimize(fades.data());
        benchmark::ClobberMemory();
    }
    state.counters["groups/us"] = benchmark::Counter(
        double(kGroupBenchmarkLODGroups) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainLODLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
