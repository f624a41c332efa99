// Light culling and per-renderer light selection for one camera: 64 lights (4 directional, 30
// point, 30 spot) and 1,000 renderer boxes scattered in front of it. The engine's path (cull the
// lights, list the lights touching each renderer in job ranges, select each renderer's main,
// pixel and vertex lights) beside a plain single-threaded loop that tests every light sphere
// against every renderer box. Counters: millions of renderers per second.
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Lights/ObjectLightLists.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
constexpr int kLightBenchmarkRenderers = 1000;
constexpr int kLightBenchmarkLights = 64;

// One scene shared by the three benchmarks. camera.planes points into this object's own planes
// array, so a copy of the scene would still refer to the source's planes; hand it out by
// reference.
struct LightBenchmarkScene
{
    std::vector<ObjectLightListRenderer> renderers;
    std::vector<Light*> lights;
    Plane planes[kPlaneFrustumCount];
    LightCullingCamera camera;

    LightBenchmarkScene()
    {
        // The startup callbacks and class registrations come before the object model starts and
        // before CreateGameObject below asks for components by class name.
        RunStartupCallbacks();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        StartObjectModelForTests();
        if (GetJobQueue() == nullptr)
            CreateJobSystem();

        // The fixed seed repeats the same sequence on each run. The order of the draws matters: an
        // added or removed draw shifts the values that follow it, including the renderers'
        // positions.
        std::mt19937 random(23);
        std::uniform_real_distribution<float> across(-60.0f, 60.0f);
        std::uniform_real_distribution<float> deep(5.0f, 140.0f);
        std::uniform_real_distribution<float> rangeOf(8.0f, 25.0f);
        std::uniform_real_distribution<float> unit(0.2f, 1.0f);
        for (int i = 0; i < kLightBenchmarkLights; ++i)
        {
            Radir::GameObject* gameObject = CreateGameObject("Light", "Transform", "Light", nullptr);
            // Up to 60 units to either side and 5 to 140 in depth, in front of a camera at the
            // origin that looks down +z and ends at 150.
            gameObject->GetTransform()->SetLocalPosition(Vector3f(across(random), across(random), deep(random)));
            Light& light = *static_cast<Light*>(gameObject->GetComponentByClass(Light::kClassID));
            SharedLightData& d = light.GetWritableData();
            // The first four are directional; of lights 4 to 63 the even ones are point and the
            // odd ones spot, 30 of each.
            d.m_Type = i < 4 ? kLightDirectional : (i % 2 == 0 ? kLightPoint : kLightSpot);
            d.m_Range = rangeOf(random);
            d.m_SpotAngle = 60.0f;
            d.m_Color = ColorRGBAf(unit(random), unit(random), unit(random), 1.0f);
            // Comes after the writes to the shared data, so that what is derived from type, range,
            // angle and colour matches the new values.
            light.RefreshDerivedState();
            lights.push_back(&light);
        }
        for (int i = 0; i < kLightBenchmarkRenderers; ++i)
        {
            ObjectLightListRenderer renderer;
            const Vector3f position(across(random), across(random), deep(random));
            // Matrix and boxes describe one object: the local box sits at the origin, and moving
            // it by this translation gives the world box. Keep the three in step.
            renderer.worldMatrix.SetTranslate(position);
            renderer.worldAABB = AABB(position, Vector3f(1, 1, 1));
            renderer.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
            renderers.push_back(renderer);
        }
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 150.0f);
        Matrix4x4f view;
        // The projection looks down -z, so flipping z turns the camera towards +z, where the
        // lights and renderers were placed.
        view.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(projection, view, camera.worldToClip);
        // Planes and near and far distances describe the same camera as the matrix: 0.3 and 150
        // appear again below and have to follow a change to the projection.
        ExtractFrustumPlanes(camera.worldToClip, planes);
        camera.planes = planes;
        camera.planeCount = kPlaneFrustumCount;
        camera.nearClip = 0.3f;
        camera.farClip = 150.0f;
    }
};

LightBenchmarkScene& GetLightBenchmarkScene()
{
    // Built when the first light benchmark asks for it, ahead of that benchmark's timed loop.
    static LightBenchmarkScene scene;
    return scene;
}

void BM_LightCullingAndSelection(benchmark::State& state)
{
    LightBenchmarkScene& scene = GetLightBenchmarkScene();
    // Declared outside the loop so that the iterations reuse the arrays, and so that the list's
    // size can still be reported afterwards.
    dynamic_array<ObjectLightEntry> list(kMemTempAlloc);
    dynamic_array<int32_t> offsets(kMemTempAlloc);
    dynamic_array<LightCandidate> candidates(kMemTempAlloc);
    ObjectLightSettings settings;
    settings.pixelLightLimit = 4;
    ObjectLightSet set;
    size_t selected = 0;
    for (auto _ : state)
    {
        // Starts from a new set of visible lights, so culling is part of the measured time.
        VisibleLights visible;
        CullSceneLights(scene.camera, visible);
        JobWaitHandle fence;
        ScheduleObjectLightLists(
            fence, 0, scene.renderers.data(), scene.renderers.size(), visible, list, offsets);
        // The jobs fill list and offsets, and read the visible lights, so nothing below may touch
        // the results before this wait.
        WaitForJobHandle(fence);
        selected = 0;
        // With no offsets there are no ranges to read, so the selection is skipped. Otherwise the
        // array needs one more entry than there are renderers, because the last one reads
        // offsets[r + 1].
        for (size_t r = 0; r < scene.renderers.size() && !offsets.empty(); ++r)
        {
            candidates.clear();
            // Renderer r owns the entries from offsets[r] up to but not including offsets[r + 1].
            // With offsets 0, 3, 3, 5 the first renderer has entries 0 to 2, the second none and
            // the third 3 and 4.
            for (int32_t e = offsets[r]; e < offsets[r + 1]; ++e)
                candidates.push_back({list[size_t(e)].lightIndex, list[size_t(e)].importance});
            ObjectLightRenderer renderer;
            renderer.centre = scene.renderers[r].worldAABB.m_Center;
            renderer.extents = scene.renderers[r].worldAABB.m_Extent;
            BuildObjectLightSet(set, candidates.data(), int(candidates.size()), visible, renderer, settings);
            // Adds the pixel and vertex lights, plus one when there is a main light. The sum is
            // reset per iteration, so the counter shows a single pass.
            selected += size_t(set.pixelLightCount + set.vertexLightCount) + (set.mainLight != nullptr ? 1 : 0);
        }
        benchmark::DoNotOptimize(selected);
    }
    // A pass over 1,000 renderers that takes 500 us is reported as 2 million renderers per second.
    state.counters["Mrenderers_per_s"] = benchmark::Counter(
        double(kLightBenchmarkRenderers) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["light_entries"] = double(list.size());
    state.counters["selected"] = double(selected);
}
// Wall time, since part of the listing may run on worker threads while this one waits.
BENCHMARK(BM_LightCullingAndSelection)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the forward loop adds per frame on top of the lists: one light block per renderer, into a
// byte buffer reserved at 160 bytes per object.
void BM_ForwardLightBlocks(benchmark::State& state)
{
    LightBenchmarkScene& scene = GetLightBenchmarkScene();
    dynamic_array<ObjectLightEntry> list(kMemTempAlloc);
    dynamic_array<int32_t> offsets(kMemTempAlloc);
    VisibleLights visible;
    // Culling and listing run once, ahead of the timed loop, so only choosing lights and writing
    // blocks is measured.
    CullSceneLights(scene.camera, visible);
    JobWaitHandle fence;
    ScheduleObjectLightLists(fence, 1, scene.renderers.data(), scene.renderers.size(), visible, list, offsets);
    WaitForJobHandle(fence);
    dynamic_array<LightCandidate> candidates(kMemTempAlloc);
    ObjectLightSettings settings;
    settings.pixelLightLimit = 4;
    ObjectLightSet scratch;
    dynamic_array<uint8_t> blocks(kMemTempAlloc);
    for (auto _ : state)
    {
        // Empties the buffer for each pass, so its size after the loop covers one pass. At 160
        // bytes for each of the 1,000 renderers the reserve is 160,000 bytes, made up front
        // instead of growing during the pass.
        blocks.clear();
        blocks.reserve(scene.renderers.size() * kForwardLightBlockReserve);
        for (size_t r = 0; r < scene.renderers.size() && !offsets.empty(); ++r)
        {
            const int count = offsets[r + 1] - offsets[r];
            // Sized once and then filled by index. A renderer without lights has a count of 0 and
            // still goes through SelectForwardLights.
            candidates.resize_initialized(size_t(count));
            for (int e = 0; e < count; ++e)
                candidates[size_t(e)] = {list[size_t(offsets[r] + e)].lightIndex, list[size_t(offsets[r] + e)].importance};
            ObjectLightRenderer renderer;
            renderer.centre = scene.renderers[r].worldAABB.m_Center;
            renderer.extents = scene.renderers[r].worldAABB.m_Extent;
            SelectForwardLights(blocks, scratch, candidates.data(), count, visible, renderer, settings);
        }
        benchmark::DoNotOptimize(blocks.data());
    }
    state.counters["Mrenderers_per_s"] = benchmark::Counter(
        double(kLightBenchmarkRenderers) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    // An average over the renderers from the last pass, to be compared with the reserved bytes per
    // object.
    state.counters["block_bytes_per_renderer"] = double(blocks.size()) / double(kLightBenchmarkRenderers);
}
BENCHMARK(BM_ForwardLightBlocks)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The yardstick: every light's sphere against every renderer's box, one thread, no culling, no
// scores and no selection.
void BM_PlainLightSphereBoxLoop(benchmark::State& state)
{
    LightBenchmarkScene& scene = GetLightBenchmarkScene();
    std::vector<Sphere> spheres;
    for (Light* light : scene.lights)
    {
        const SharedLightData& d = light->GetSharedData();
        // A directional light has no range, so a huge sphere makes it touch each box; the four of
        // them alone add 4,000 to the count. Spot lights are tested by their full range sphere,
        // without regard to the cone.
        spheres.emplace_back(d.m_LocalToWorld.GetPosition(), d.m_Type == kLightDirectional ? 1e9f : d.m_Range);
    }
    size_t touching = 0;
    for (auto _ : state)
    {
        // Reset per pass, so the reported number covers one run of 1,000 * 64 = 64,000 tests and
        // does not grow with the iterations.
        touching = 0;
        for (const ObjectLightListRenderer& renderer : scene.renderers)
            for (const Sphere& sphere : spheres)
                touching += IntersectSphereAABB(renderer.worldAABB, sphere) ? 1 : 0;
        benchmark::DoNotOptimize(touching);
    }
    state.counters["Mrenderers_per_s"] = benchmark::Counter(
        double(kLightBenchmarkRenderers) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["touching"] = double(touching);
}
BENCHMARK(BM_PlainLightSphereBoxLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace
