// Scene culling of 100,000 bounds against a camera's six planes: the culling jobs (all the
// engine's workers, candidate filter, packing) beside a plain single-threaded structure-of-arrays
// loop over the same boxes. The jobs and the one-thread range test also run over the first 1,000
// and 2,000 boxes, either side of the size below which the jobs cull on the calling thread. Counters: millions of nodes per second (nodes per microsecond), and
// per core for the jobs (workers + the main thread).
#include "Runtime/Cameras/Benchmarks/BenchmarkFrustum.h"
#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int kCullingBenchmarkNodes = 100000;

struct CullingBenchmarkScene
{
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    // The same boxes as plain arrays for the yardstick loop.
    std::vector<float> cx, cy, cz, ex, ey, ez;
    SceneCullingParameters parameters;

    CullingBenchmarkScene()
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> spread(-200.0f, 200.0f);
        for (int i = 0; i < kCullingBenchmarkNodes; ++i)
        {
            SceneNode node;
            node.renderer = reinterpret_cast<BaseRenderer*>(uintptr_t(0x1000 + i * 16));
            nodes.push_back(node);
            const AABB box(Vector3f(spread(random), spread(random), spread(random)), Vector3f(1, 1, 1));
            bounds.push_back(box);
            cx.push_back(box.m_Center.x);
            cy.push_back(box.m_Center.y);
            cz.push_back(box.m_Center.z);
            ex.push_back(box.m_Extent.x);
            ey.push_back(box.m_Extent.y);
            ez.push_back(box.m_Extent.z);
        }
        SetBenchmarkFrustumPlanes(parameters);
        parameters.nodeLists[kCullingDynamicNodes] = {bounds.data(), nodes.data(), nodes.size()};
    }
};

CullingBenchmarkScene& BenchmarkScene()
{
    static CullingBenchmarkScene scene;
    return scene;
}

void EnsureJobSystem()
{
    static const bool created = [] {
        RunStartupCallbacks();
        if (GetJobQueue() == nullptr)
            CreateJobSystem();
        return true;
    }();
    (void)created;
}

// The scene's parameters over its first `count` boxes.
SceneCullingParameters FirstNodes(const CullingBenchmarkScene& scene, size_t count)
{
    SceneCullingParameters parameters = scene.parameters;
    parameters.nodeLists[kCullingDynamicNodes].count = count;
    return parameters;
}

void BM_CullingJobs(benchmark::State& state)
{
    EnsureJobSystem();
    CullingBenchmarkScene& scene = BenchmarkScene();
    const size_t count = size_t(state.range(0));
    const SceneCullingParameters parameters = FirstNodes(scene, count);
    std::vector<int32_t> storage(count);
    CullResults results;
    results.lists[kCullingDynamicNodes].indices = storage.data();
    for (auto _ : state)
    {
        JobWaitHandle fence;
        ScheduleSceneCullingJobs(fence, JobWaitHandle(), parameters, results);
        WaitForJobHandle(fence);
        benchmark::DoNotOptimize(results.lists[kCullingDynamicNodes].size);
    }
    const double cores = double(GetJobQueueWorkerThreadCount() + 1);
    state.counters["Mnodes_per_s"]
        = benchmark::Counter(double(count) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["Mnodes_per_s_per_core"] = benchmark::Counter(
        double(count) * double(state.iterations()) / 1e6 / cores, benchmark::Counter::kIsRate);
    state.counters["visible"] = double(results.lists[kCullingDynamicNodes].size);
}
BENCHMARK(BM_CullingJobs)->Arg(1000)->Arg(2000)->Arg(kCullingBenchmarkNodes)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The jobs' range test on this thread alone: the engine's per-node cost without scheduling.
void BM_CullingOneRange(benchmark::State& state)
{
    CullingBenchmarkScene& scene = BenchmarkScene();
    const size_t count = size_t(state.range(0));
    const SceneCullingParameters parameters = FirstNodes(scene, count);
    std::vector<int32_t> output(count);
    int kept = 0;
    for (auto _ : state)
    {
        int32_t firstInvalid = -1;
        kept = CullNodeListImmediate(parameters.nodeLists[kCullingDynamicNodes], parameters, output.data(), firstInvalid);
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["Mnodes_per_s"]
        = benchmark::Counter(double(count) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["visible"] = double(kept);
}
BENCHMARK(BM_CullingOneRange)->Arg(1000)->Arg(2000)->Arg(kCullingBenchmarkNodes)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The yardstick: every box against six planes, one thread, no candidate filter.
void BM_PlainSoALoop(benchmark::State& state)
{
    CullingBenchmarkScene& scene = BenchmarkScene();
    const SceneCullingParameters& p = scene.parameters;
    std::vector<int32_t> output(scene.nodes.size());
    int kept = 0;
    for (auto _ : state)
    {
        kept = 0;
        for (int i = 0; i < kCullingBenchmarkNodes; ++i)
        {
            bool outside = false;
            for (int k = 0; k < 6; ++k)
            {
                const Plane& plane = p.planes[k];
                const float distance = plane.d + plane.normal.x * scene.cx[i] + plane.normal.y * scene.cy[i]
                    + plane.normal.z * scene.cz[i];
                const float radius = std::fabs(plane.normal.x) * scene.ex[i] + std::fabs(plane.normal.y) * scene.ey[i]
                    + std::fabs(plane.normal.z) * scene.ez[i];
                outside |= distance + radius < 0.0f;
            }
            output[size_t(kept)] = i;
            kept += outside ? 0 : 1;
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["Mnodes_per_s"]
        = benchmark::Counter(double(kCullingBenchmarkNodes) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["visible"] = double(kept);
}
BENCHMARK(BM_PlainSoALoop)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
