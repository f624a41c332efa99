#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
BaseRenderer* FakeRenderer(size_t i)
{
    return reinterpret_cast<BaseRenderer*>(uintptr_t(0x1000 + i * 16));
}

// A camera at the origin looking down +z (60 degrees, aspect 1, near 1, far 100).
void CameraParameters(SceneCullingParameters& parameters)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    Matrix4x4f view;
    view.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(projection, view, parameters.worldToClip);
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(parameters.worldToClip, planes);
    SetCullingPlanes(parameters, planes, kPlaneFrustumCount);
}

struct Scene
{
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    void Add(const Vector3f& centre, float extent = 0.5f, int layer = 0)
    {
        SceneNode node;
        node.renderer = FakeRenderer(nodes.size());
        node.layer = layer;
        nodes.push_back(node);
        bounds.push_back(AABB(centre, Vector3f(extent, extent, extent)));
    }
    CullingNodeList List() const { return {bounds.data(), nodes.data(), nodes.size()}; }
};

// The scene as the dynamic list, culled by the jobs; the kept indices in their packed order.
std::vector<int32_t> CullDynamicNodesWithJobs(const Scene& scene, SceneCullingParameters& parameters)
{
    parameters.nodeLists[kCullingDynamicNodes] = scene.List();
    CullResults results;
    std::vector<int32_t> storage(scene.nodes.size());
    results.lists[kCullingDynamicNodes].indices = storage.data();
    JobWaitHandle fence;
    ScheduleSceneCullingJobs(fence, JobWaitHandle(), parameters, results);
    WaitForJobHandle(fence);
    storage.resize(size_t(results.lists[kCullingDynamicNodes].size));
    return storage;
}

class CullingJobsTest : public WithJobSystemTest
{
};
} // namespace

TEST_F(CullingJobsTest, RangesFollowTheWorkerCount)
{
    JobRange ranges[kMaxJobRanges];
    ASSERT_EQ(SplitCullingRanges(3, 1000, kMinimumNodesPerCullingJob, ranges), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(ranges[i].start, uint64_t(i * 250));
        EXPECT_EQ(ranges[i].count, 250u);
    }
    EXPECT_EQ(SplitCullingRanges(0, 100000, kMinimumNodesPerCullingJob, ranges), 1) << "no workers: one job";
    EXPECT_EQ(ranges[0].count, 100000u);
    EXPECT_EQ(SplitCullingRanges(64, 1000000, kMinimumNodesPerCullingJob, ranges), 16) << "at most 16 ranges";
    EXPECT_EQ(SplitCullingRanges(3, 100000, kMinimumNodesPerCasterCullingJob, ranges), 8) << "2 x workers + 2";
}

TEST_F(CullingJobsTest, PlanesAreStoredFourWideWithTheLastGroupPadded)
{
    SceneCullingParameters parameters;
    Plane planes[6];
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(float(i), float(i + 10), float(i + 20), float(i + 30));
    SetCullingPlanes(parameters, planes, 6);
    EXPECT_EQ(parameters.planeCount, 6);
    EXPECT_EQ(parameters.planeGroups[0].x[3], 3.0f);
    EXPECT_EQ(parameters.planeGroups[1].y[1], 15.0f);
    EXPECT_EQ(parameters.planeGroups[1].d[2], 35.0f) << "padding repeats the last plane";
    EXPECT_EQ(parameters.planeGroups[1].z[3], 25.0f);
}

TEST_F(CullingJobsTest, JobsKeepWhatTheSingleThreadedTestKeepsInAscendingOrder)
{
    Scene scene;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-120.0f, 120.0f);
    for (int i = 0; i < 5000; ++i)
        scene.Add(Vector3f(spread(random), spread(random), spread(random)), 1.0f, i % 4);
    // Holes the candidate filter drops.
    scene.nodes[10].renderer = nullptr;
    scene.nodes[11].pendingRemoval = 1;

    SceneCullingParameters parameters;
    CameraParameters(parameters);
    parameters.cullingMask = ~(1u << 3);

    std::vector<int32_t> expected(scene.nodes.size());
    int32_t firstInvalid = 0;
    expected.resize(size_t(CullNodeListImmediate(scene.List(), parameters, expected.data(), firstInvalid)));
    ASSERT_GT(expected.size(), 10u);
    for (int32_t index : expected)
        ASSERT_TRUE(index != 10 && index != 11 && scene.nodes[size_t(index)].layer != 3);

    EXPECT_EQ(CullDynamicNodesWithJobs(scene, parameters), expected);
}

TEST_F(CullingJobsTest, BoxesOutsideAnyPlaneAreCulledAndInvalidBoundsNeverPass)
{
    Scene scene;
    scene.Add(Vector3f(0, 0, 50)); // inside
    scene.Add(Vector3f(0, 0, -5)); // behind
    scene.Add(Vector3f(0, 0, 100.4f)); // straddles the far plane
    scene.Add(Vector3f(0, 0, 150)); // beyond
    scene.Add(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 50));
    scene.Add(Vector3f(0, 0, 50), std::numeric_limits<float>::infinity());
    SceneCullingParameters parameters;
    CameraParameters(parameters);
    std::vector<int32_t> kept(scene.nodes.size());
    int32_t firstInvalid = -1;
    kept.resize(size_t(CullNodeListImmediate(scene.List(), parameters, kept.data(), firstInvalid)));
    EXPECT_EQ(kept, (std::vector<int32_t> {0, 2}));
    EXPECT_EQ(firstInvalid, 4);
}

TEST_F(CullingJobsTest, LayerDistancesAndLODMasks)
{
    SceneCullingParameters parameters;
    CameraParameters(parameters);
    parameters.layerCullMode = kLayerCullSpherical;
    parameters.layerCullDistances[1] = 20.0f;
    Scene scene;
    scene.Add(Vector3f(0, 0, 10), 0.5f, 1); // within 20
    scene.Add(Vector3f(0, 0, 30), 0.5f, 1); // beyond 20
    scene.Add(Vector3f(0, 0, 90), 0.5f, 2); // distance 0: never culled by distance
    uint8_t activeMasks[2] = {0x1, 0x2};
    parameters.lodDataSets[0] = {activeMasks, 2};
    parameters.lodDataSetCount = 1;
    scene.Add(Vector3f(0, 0, 10)); // LOD level 1 of group 0, which shows level 0
    scene.nodes[3].lodMask = 0x2;
    scene.Add(Vector3f(0, 0, 10)); // LOD level 1 of group 1, shown
    scene.nodes[4].lodMask = 0x2;
    scene.nodes[4].lodGroup = 1;
    scene.Add(Vector3f(0, 0, 10)); // a group index outside the data cannot cull
    scene.nodes[5].lodMask = 0x1;
    scene.nodes[5].lodGroup = 7;
    std::vector<int32_t> kept(scene.nodes.size());
    int32_t firstInvalid = -1;
    kept.resize(size_t(CullNodeListImmediate(scene.List(), parameters, kept.data(), firstInvalid)));
    EXPECT_EQ(kept, (std::vector<int32_t> {0, 2, 4, 5}));
}

TEST_F(CullingJobsTest, AnEmptyRangeContributesNothingToThePackedList)
{
    Scene scene;
    // 2000 nodes: with several workers the middle ranges see nothing.
    for (int i = 0; i < 2000; ++i)
        scene.Add(i < 100 || i >= 1900 ? Vector3f(0, 0, 50) : Vector3f(0, 0, -50));
    SceneCullingParameters parameters;
    CameraParameters(parameters);
    std::vector<int32_t> expected;
    for (int i = 0; i < 200; ++i)
        expected.push_back(i < 100 ? i : 1800 + i);
    EXPECT_EQ(CullDynamicNodesWithJobs(scene, parameters), expected);
}

TEST_F(CullingJobsTest, ASmallSetIsCulledBeforeTheReturnAndALargerOneOrAfterADependencyByTheJobs)
{
    SceneCullingParameters parameters;
    CameraParameters(parameters);
    JobWaitHandle dependency;
    ScheduleJob(dependency, [](void*) { }, nullptr);
    const struct
    {
        int nodes;
        bool afterDependency;
        bool culledBeforeReturn;
    } cases[] = {
        {kMaximumNodesCulledInline - 1, false, true},
        {kMaximumNodesCulledInline, false, false},
        {kMaximumNodesCulledInline - 1, true, false},
    };
    for (const auto& c : cases)
    {
        Scene scene;
        for (int i = 0; i < c.nodes; ++i)
            scene.Add(i % 3 == 0 ? Vector3f(0, 0, 50) : Vector3f(0, 0, -50));
        parameters.nodeLists[kCullingDynamicNodes] = scene.List();
        CullResults results;
        std::vector<int32_t> storage(scene.nodes.size());
        results.lists[kCullingDynamicNodes].indices = storage.data();
        JobWaitHandle fence;
        ScheduleSceneCullingJobs(fence, c.afterDependency ? dependency : JobWaitHandle(), parameters, results);
        EXPECT_EQ(fence.IsEmpty(), c.culledBeforeReturn) << c.nodes;
        if (c.culledBeforeReturn)
        {
            EXPECT_EQ(results.lists[kCullingDynamicNodes].size, (c.nodes + 2) / 3) << "filled before any wait";
        }
        WaitForJobHandle(fence);
        std::vector<int32_t> expected;
        for (int i = 0; i < c.nodes; i += 3)
            expected.push_back(i);
        storage.resize(size_t(results.lists[kCullingDynamicNodes].size));
        EXPECT_EQ(storage, expected) << c.nodes << (c.afterDependency ? " after a dependency" : "");
    }
    WaitForJobHandle(dependency);
}

namespace
{
// The dynamic list culled on the calling thread, through `retained` when given.
struct CullOutcome
{
    std::vector<int32_t> kept;
    int32_t firstInvalid = -1;
    bool operator==(const CullOutcome&) const = default;
};

CullOutcome CullDynamicNodesInline(const Scene& scene, SceneCullingParameters& parameters, RetainedSceneCull* retained)
{
    parameters.nodeLists[kCullingDynamicNodes] = scene.List();
    CullResults results;
    std::vector<int32_t> storage(std::max<size_t>(scene.nodes.size(), 1));
    results.lists[kCullingDynamicNodes].indices = storage.data();
    JobWaitHandle fence;
    ScheduleSceneCullingJobs(fence, JobWaitHandle(), parameters, results, retained);
    EXPECT_TRUE(fence.IsEmpty());
    storage.resize(size_t(results.lists[kCullingDynamicNodes].size));
    return {storage, results.firstInvalidNode[kCullingDynamicNodes]};
}
} // namespace

TEST_F(CullingJobsTest, ARetainedCullKeepsWhatAFreshCullOfTheChangedInputsKeeps)
{
    uint8_t activeMasks[1] = {0x1};
    const struct
    {
        const char* change;
        void (*apply)(Scene& scene, SceneCullingParameters& parameters, uint8_t* masks);
    } cases[] = {
        {"nothing", [](Scene&, SceneCullingParameters&, uint8_t*) { }},
        {"a box moves out of view", [](Scene& scene, SceneCullingParameters&, uint8_t*)
            { scene.bounds[1].m_Center = Vector3f(0, 0, -20); }},
        {"a box moves into view", [](Scene& scene, SceneCullingParameters&, uint8_t*)
            { scene.bounds[2].m_Center = Vector3f(1, 1, 20); }},
        {"a box grows into view", [](Scene& scene, SceneCullingParameters&, uint8_t*)
            { scene.bounds[2].m_Extent = Vector3f(40, 40, 40); }},
        {"bounds turn NaN", [](Scene& scene, SceneCullingParameters&, uint8_t*)
            { scene.bounds[3].m_Center.x = std::numeric_limits<float>::quiet_NaN(); }},
        {"a node changes layer", [](Scene& scene, SceneCullingParameters&, uint8_t*) { scene.nodes[0].layer = 5; }},
        {"a renderer is disabled", [](Scene& scene, SceneCullingParameters&, uint8_t*)
            { scene.nodes[0].renderer = nullptr; }},
        {"a node awaits removal", [](Scene& scene, SceneCullingParameters&, uint8_t*)
            { scene.nodes[4].pendingRemoval = 1; }},
        {"a node is added", [](Scene& scene, SceneCullingParameters&, uint8_t*) { scene.Add(Vector3f(0, 0, 40)); }},
        {"a node is removed", [](Scene& scene, SceneCullingParameters&, uint8_t*)
            {
                scene.nodes.pop_back();
                scene.bounds.pop_back();
            }},
        {"the culling mask drops a layer", [](Scene&, SceneCullingParameters& parameters, uint8_t*)
            { parameters.cullingMask = ~(1u << 3); }},
        {"the camera moves", [](Scene&, SceneCullingParameters& parameters, uint8_t*)
            {
                Plane planes[kPlaneFrustumCount];
                for (int i = 0; i < kPlaneFrustumCount; ++i)
                    planes[i] = parameters.planes[i];
                planes[kPlaneFrustumNear].d -= 15.0f;
                SetCullingPlanes(parameters, planes, kPlaneFrustumCount);
            }},
        {"a layer cull distance changes", [](Scene&, SceneCullingParameters& parameters, uint8_t*)
            { parameters.layerCullDistances[3] = 12.0f; }},
        {"the spherical layer cull's centre moves", [](Scene&, SceneCullingParameters& parameters, uint8_t*)
            { parameters.position = Vector3f(0, 0, -60); }},
        {"the active LOD level changes", [](Scene&, SceneCullingParameters&, uint8_t* masks) { masks[0] = 0x2; }},
    };
    for (const auto& c : cases)
    {
        SceneCullingParameters parameters;
        CameraParameters(parameters);
        parameters.layerCullMode = kLayerCullSpherical;
        parameters.layerCullDistances[3] = 50.0f;
        parameters.layerCullDistances[5] = 5.0f;
        activeMasks[0] = 0x1;
        parameters.lodDataSets[0] = {activeMasks, 1};
        parameters.lodDataSetCount = 1;
        Scene scene;
        scene.Add(Vector3f(0, 0, 10));
        scene.Add(Vector3f(2, 0, 30));
        scene.Add(Vector3f(0, 0, -30));
        scene.Add(Vector3f(0, 0, 20), 0.5f, 3);
        scene.Add(Vector3f(-3, 2, 60));
        scene.Add(Vector3f(0, 0, 15));
        const bool lod = std::string(c.change) == "the active LOD level changes";
        if (lod)
            scene.nodes[5].lodMask = 0x1;

        RetainedSceneCull retained;
        CullDynamicNodesInline(scene, parameters, &retained);
        c.apply(scene, parameters, activeMasks);
        const CullOutcome again = CullDynamicNodesInline(scene, parameters, &retained);
        EXPECT_EQ(again, CullDynamicNodesInline(scene, parameters, nullptr)) << c.change;
    }
}

TEST_F(CullingJobsTest, ARepeatedCullOfUnchangedInputsTakesTheRetainedIndices)
{
    SceneCullingParameters parameters;
    CameraParameters(parameters);
    Scene scene;
    for (int i = 0; i < 8; ++i)
        scene.Add(Vector3f(0, 0, i % 2 == 0 ? 10.0f : -10.0f));
    RetainedSceneCull retained;
    EXPECT_EQ(CullDynamicNodesInline(scene, parameters, &retained).kept, (std::vector<int32_t> {0, 2, 4, 6}));
    // A mark only the retained copy carries shows that the next cull reads it.
    retained.lists[kCullingDynamicNodes].kept.back() = 7;
    EXPECT_EQ(CullDynamicNodesInline(scene, parameters, &retained).kept, (std::vector<int32_t> {0, 2, 4, 7}));
}
