#include "Runtime/Cameras/Culling/CullingGroup.h"
#include "Runtime/Cameras/Culling/CullingGroupManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <cmath>
#include <vector>

namespace
{
float4 Sphere(float x, float y, float z, float radius)
{
    return float4 {x, y, z, radius};
}

// A camera at the origin looking down +z, a job system, and the engine's group manager.
class CullingGroupTest : public CameraTest
{
protected:
    static void Cull(Camera& camera)
    {
        CullingOutput output;
        Camera::Cull(camera, output);
    }
    TestJobSystem m_Jobs;
};
} // namespace

TEST_F(CullingGroupTest, DistanceBandsCountTheThresholdsBelowTheSquaredDistance)
{
    // Thresholds 5 and 10 are 25 and 100 squared; |d|^2 - r^2 is compared with them.
    const float distances[] = {5.0f, 10.0f};
    struct Case
    {
        float distance;
        uint8_t band;
    };
    // Five spheres: four side by side and one alone, as the tests take them.
    const Case cases[] = {{6.0f, 1}, {3.0f, 0}, {std::sqrt(26.0f), 0}, {12.0f, 2}, {6.0f, 1}};
    std::vector<float4> spheres;
    for (const Case& c : cases)
        spheres.push_back(Sphere(0.0f, c.distance, 0.0f, 1.0f));
    CullingGroup group;
    group.SetBoundingSpheres(spheres.data(), int32_t(spheres.size()));
    group.SetBoundingDistances(distances, 2);
    group.SetTargetCamera(-1); // no camera: bands only
    Cull(MakeCamera("bands"));
    for (size_t i = 0; i < spheres.size(); ++i)
        EXPECT_EQ(group.GetState(int32_t(i)), cases[i].band) << "sphere " << i;
}

TEST_F(CullingGroupTest, OnlyTheTargetCameraSeesTheSpheresAndReportsThem)
{
    Camera& target = MakeCamera("target");
    Camera& other = MakeCamera("other");
    const float4 spheres[]
        = {Sphere(0.0f, 0.0f, 10.0f, 1.0f), Sphere(0.0f, 0.0f, -10.0f, 1.0f), Sphere(0.0f, 0.0f, -1.5f, 2.0f)};
    const float distances[] = {20.0f};
    CullingGroup group;
    group.SetBoundingSpheres(spheres, 3);
    group.SetBoundingDistances(distances, 1);
    group.SetTargetCamera(target.GetInstanceID());

    Cull(other);
    EXPECT_EQ(group.GetState(0), 0) << "another camera sets only bands";
    EXPECT_EQ(group.GetPreviousState(0), 0) << "and reports nothing";

    Cull(target);
    EXPECT_EQ(group.GetState(0), kCullingGroupVisibleBit) << "in front";
    EXPECT_EQ(group.GetState(1), 0) << "behind";
    EXPECT_EQ(group.GetState(2), kCullingGroupVisibleBit) << "behind, but reaching past the near plane";
    EXPECT_EQ(group.GetPreviousState(0), kCullingGroupVisibleBit) << "reported";

    Cull(other);
    EXPECT_EQ(group.GetState(0), 0) << "bands only: the visible bit is cleared";
    EXPECT_EQ(group.GetPreviousState(0), kCullingGroupVisibleBit) << "nothing is reported";
}

TEST_F(CullingGroupTest, BeyondTheLastBandASphereIsInvisibleUnlessKept)
{
    Camera& camera = MakeCamera("far");
    const float4 spheres[] = {Sphere(0.0f, 0.0f, 5.0f, 1.0f), Sphere(0.0f, 0.0f, 50.0f, 1.0f)};
    const float distances[] = {20.0f};
    CullingGroup group;
    group.SetBoundingSpheres(spheres, 2);
    group.SetBoundingDistances(distances, 1);
    group.SetTargetCamera(camera.GetInstanceID());
    group.SetKeepBeyondLastBand(false);
    Cull(camera);
    EXPECT_EQ(group.GetState(0), kCullingGroupVisibleBit | 0);
    EXPECT_EQ(group.GetState(1), 1) << "band 1, beyond the last band";
    group.SetKeepBeyondLastBand(true);
    Cull(camera);
    EXPECT_EQ(group.GetState(1), kCullingGroupVisibleBit | 1);
}

TEST_F(CullingGroupTest, ASphereCountBeyondTheArrayIsRefused)
{
    const float4 spheres[] = {Sphere(0.0f, 0.0f, 5.0f, 1.0f), Sphere(0.0f, 0.0f, 6.0f, 1.0f)};
    CullingGroup group;
    group.SetBoundingSpheres(spheres, 2);
    LogMessageCapture messages;
    EXPECT_FALSE(group.SetBoundingSphereCount(3));
    EXPECT_FALSE(group.SetBoundingSphereCount(-1));
    EXPECT_EQ(messages.Count("Culling group sphere count 3 is outside the bounding sphere array (length 2)."), 1);
    EXPECT_EQ(group.GetSphereCount(), 2) << "the count in use stays";
    EXPECT_TRUE(group.SetBoundingSphereCount(1));
    EXPECT_EQ(group.GetSphereCount(), 1);
}

// The culling label routes to the default allocator here, as plain `new` does, so the label itself
// is not observable: what shows is that the group lives in that allocator and null is ignored.
TEST_F(CullingGroupTest, AGroupLivesInTheCullingLabelsAllocatorAndNullIsIgnored)
{
    CullingGroup* group = CreateCullingGroup();
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(group), GetMemoryManager().GetAllocator(kMemCulling));
    DestroyCullingGroup(group);
    DestroyCullingGroup(nullptr);
}

TEST_F(CullingGroupTest, RemovalMovesTheLastGroupIntoTheSlot)
{
    CullingGroupManager& manager = *GetCullingGroupManagerPtr();
    const size_t before = manager.GetCullingGroups().size();
    auto* a = CreateCullingGroup();
    auto* b = CreateCullingGroup();
    auto* c = CreateCullingGroup();
    ASSERT_EQ(manager.GetCullingGroups().size(), before + 3);
    DestroyCullingGroup(a);
    EXPECT_EQ(manager.GetCullingGroups()[before], c);
    EXPECT_EQ(c->GetManagerIndex(), int32_t(before));
    EXPECT_EQ(b->GetManagerIndex(), int32_t(before + 1));
    DestroyCullingGroup(b);
    DestroyCullingGroup(c);
    EXPECT_EQ(manager.GetCullingGroups().size(), before);
}

// Spheres of several groups are cut into chunks across the jobs: each sphere is tested once, by
// the same rules as one sphere alone.
TEST_F(CullingGroupTest, ChunksAcrossGroupsAndJobsMatchASphereAtATime)
{
    Camera& camera = MakeCamera("many");
    const float distances[] = {5.0f, 15.0f, 40.0f};
    std::vector<std::vector<float4>> spheres(3);
    const int counts[] = {1001, 3, 2500};
    for (int g = 0; g < 3; ++g)
    {
        for (int i = 0; i < counts[g]; ++i)
        {
            const float t = float(i * 7 + g);
            spheres[size_t(g)].push_back(Sphere(
                std::sin(t) * 30.0f, std::cos(t * 1.3f) * 30.0f, std::sin(t * 0.7f) * 60.0f, 1.0f + float(i % 5)));
        }
    }
    std::vector<std::unique_ptr<CullingGroup>> groups;
    for (int g = 0; g < 3; ++g)
    {
        groups.push_back(std::make_unique<CullingGroup>());
        groups.back()->SetBoundingSpheres(spheres[size_t(g)].data(), counts[g]);
        groups.back()->SetBoundingDistances(distances, 3);
        groups.back()->SetTargetCamera(camera.GetInstanceID());
    }
    Cull(camera);
    CullingOutput alone;
    Camera::Cull(camera, alone);
    const SceneCullingParameters& parameters = alone.sceneCullParameters;
    for (int g = 0; g < 3; ++g)
    {
        for (int i = 0; i < counts[g]; ++i)
        {
            const float4 s = spheres[size_t(g)][size_t(i)];
            const float squared = s[0] * s[0] + s[1] * s[1] + s[2] * s[2] - s[3] * s[3];
            uint8_t expected = uint8_t((squared > 25.0f) + (squared > 225.0f) + (squared > 1600.0f));
            bool inside = true;
            for (int p = 0; p < parameters.planeCount; ++p)
                inside
                    &= Dot(parameters.planes[p].normal, Vector3f(s[0], s[1], s[2])) + parameters.planes[p].d >= -s[3];
            if (inside)
                expected |= kCullingGroupVisibleBit;
            ASSERT_EQ(groups[size_t(g)]->GetState(i), expected) << "group " << g << " sphere " << i;
        }
    }
}
