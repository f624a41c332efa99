/*
 * Checks which lights each renderer gets and in what order, and the shadow range test. A small
 * scene type builds visible lights over records it owns, and BuildLists schedules the work and
 * waits for it. The result is one flat list plus offsets: the lights of renderer i are the entries
 * from offsets[i] up to offsets[i + 1], so there is one more offset than there are renderers. Most
 * tests run without the job fixture; the one with 600 renderers uses it so that ranges are built
 * separately and joined.
 */
#include "Runtime/Cameras/Lights/ObjectLightLists.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Visible lights over their own records, grouped as light culling groups them.
struct ListLightScene
{
    // Held by pointer so that records keep their addresses when the vector grows; the visible
    // lights and the references Add returns depend on that.
    std::vector<std::unique_ptr<SharedLightData>> data;
    VisibleLights visible;

    // Runs before the members are destroyed, so the visible lights let go of records that belong
    // to data alone.
    ~ListLightScene()
    {
        for (VisibleLight& light : visible.lights)
            light.data = nullptr;
    }
    // Appends a light and counts it in its group. Nothing is sorted, so directional lights have to
    // be added before the others for the counts to describe consecutive groups. The returned
    // record can still be changed before the lists are built.
    SharedLightData& Add(int type, Vector3f position, float range, float luminance, int renderMode = 0)
    {
        data.push_back(std::make_unique<SharedLightData>());
        SharedLightData& d = *data.back();
        d.m_Type = type;
        d.m_Range = range;
        d.m_LocalToWorld.SetTranslate(position);
        VisibleLight light;
        light.data = &d;
        light.type = type;
        light.renderMode = renderMode;
        light.luminance = luminance;
        light.cullingMask = 0xFFFFFFFFu;
        light.onScreen = true;
        light.bounds = AABB(position, Vector3f(range, range, range));
        visible.lights.push_back(light);
        if (type == kLightDirectional)
            ++visible.directionalCount;
        else
            ++visible.onScreenPointCount;
        return d;
    }
};

// A unit cube at the position, unrotated and unscaled, so its world and local boxes have the same
// size.
ObjectLightListRenderer ListRendererAt(Vector3f position)
{
    ObjectLightListRenderer renderer;
    renderer.worldMatrix.SetTranslate(position);
    renderer.worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
    renderer.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    return renderer;
}

void BuildLists(std::vector<ObjectLightListRenderer>& renderers, const VisibleLights& lights, int path,
    dynamic_array<ObjectLightEntry>& list, dynamic_array<int32_t>& offsets)
{
    JobWaitHandle fence;
    ScheduleObjectLightLists(fence, path, renderers.data(), renderers.size(), lights, list, offsets);
    // The jobs may still be filling list and offsets until this returns, so neither may be read or
    // destroyed earlier.
    WaitForJobHandle(fence);
}

// With workers, so that the ranges run as jobs and are combined on completion.
class ObjectLightListsJobsTest : public WithJobSystemTest
{
};
} // namespace

TEST(ObjectLightListsTest, ScoresOrderTheLightsOfEachRenderer)
{
    ListLightScene scene;
    // Its score is the luminance times the shadow factor: 0.5 * 16 = 8.
    scene.Add(kLightDirectional, {0, 0, 0}, 10, 0.5f).m_Shadows.m_Type = 1;
    scene.Add(kLightPoint, {0, 0, 1}, 5, 1.0f);
    // By brightness and distance alone this light would come last, at 0.1 / (25 / 25 * 9 + 1) =
    // 0.01. Its render mode of 1 puts it first.
    scene.Add(kLightPoint, {0, 0, 3}, 5, 0.1f, 1);
    scene.Add(kLightPoint, {100, 0, 0}, 5, 50.0f);
    std::vector<ObjectLightListRenderer> renderers {ListRendererAt({0, 0, 0})};
    dynamic_array<ObjectLightEntry> list(kMemTempAlloc);
    dynamic_array<int32_t> offsets(kMemTempAlloc);
    BuildLists(renderers, scene.visible, 0, list, offsets);
    ASSERT_EQ(offsets.size(), 2u);
    ASSERT_EQ(offsets[1], 3) << "the far light touches nothing";
    EXPECT_EQ(list[0].lightIndex, 2) << "an important light outranks every automatic one";
    EXPECT_EQ(list[1].lightIndex, 0);
    EXPECT_FLOAT_EQ(list[1].importance, 8.0f) << "a shadowed directional light counts 16 times";
    EXPECT_EQ(list[2].lightIndex, 1);
    // Luminance over 25 / range squared * distance squared + 1. Here range is 5 and distance 1,
    // which gives 0.5.
    EXPECT_FLOAT_EQ(list[2].importance, 1.0f / (25.0f / 25.0f * 1.0f + 1.0f));
}

TEST_F(ObjectLightListsJobsTest, LightmappedRenderersSkipBakedLightsAndOffsetsRunOn)
{
    ListLightScene scene;
    SharedLightData& baked = scene.Add(kLightDirectional, {0, 0, 0}, 10, 1.0f);
    baked.m_ActuallyLightmapped = true;
    baked.m_Lightmapping = 1;
    scene.Add(kLightDirectional, {0, 0, 0}, 10, 0.5f);
    // Enough renderers for several job ranges: every one alternates with and without lightmap.
    std::vector<ObjectLightListRenderer> renderers;
    for (int i = 0; i < 600; ++i)
    {
        renderers.push_back(ListRendererAt({float(i), 0, 0}));
        // Index 0 is a real lightmap, so even renderers skip the baked light and get one light;
        // 0xFFFF means none, so odd ones get both.
        renderers.back().lightmapIndex = i % 2 == 0 ? 0 : 0xFFFF;
    }
    dynamic_array<ObjectLightEntry> list(kMemTempAlloc);
    dynamic_array<int32_t> offsets(kMemTempAlloc);
    BuildLists(renderers, scene.visible, 1, list, offsets);
    ASSERT_EQ(offsets.size(), renderers.size() + 1);
    // If a range's offsets were not moved on by the entries before it, the difference would be
    // wrong where two ranges meet. In total 300 * 1 + 300 * 2 = 900 entries are expected.
    for (size_t i = 0; i < renderers.size(); ++i)
        ASSERT_EQ(offsets[i + 1] - offsets[i], i % 2 == 0 ? 1 : 2) << i;
    EXPECT_EQ(size_t(offsets[renderers.size()]), list.size());
}

TEST(ObjectLightListsTest, NoLightsOrRenderersScheduleNothing)
{
    ListLightScene scene;
    std::vector<ObjectLightListRenderer> renderers {ListRendererAt({0, 0, 0})};
    dynamic_array<ObjectLightEntry> list(kMemTempAlloc);
    dynamic_array<int32_t> offsets(kMemTempAlloc);
    JobWaitHandle fence;
    ScheduleObjectLightLists(fence, 0, renderers.data(), renderers.size(), scene.visible, list, offsets);
    // Complete without any wait, as no job was scheduled. The offsets stay empty even though there
    // is a renderer, so a caller can't index them without checking.
    EXPECT_TRUE(IsJobWaitHandleComplete(fence));
    EXPECT_TRUE(offsets.empty());
}

TEST(ObjectLightListsTest, ShadowRangeUsesThePlaneOrTheStableSphere)
{
    ShadowCullData data;
    data.shadowPlanes[5] = Plane(Vector3f(0, 0, -1), 10.0f); // keeps z <= 10
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IsInShadowRange(data, AABB(Vector3f(0, 0, 20), Vector3f(1, 1, 1))));
    data.stableFit = true;
    data.sphereCenter = Vector3f(0, 0, 0);
    data.sphereRadius = 3.0f;
    // Kept beside the radius as a separate field, so the two must be set together: 3 * 3 = 9.
    data.sphereRadiusSquared = 9.0f;
    // The centre at 3.5 is outside the sphere, but the box reaches down to z = 2.5, within the
    // radius of 3.
    EXPECT_TRUE(IsInShadowRange(data, AABB(Vector3f(0, 0, 3.5f), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IsInShadowRange(data, AABB(Vector3f(0, 0, 20), Vector3f(1, 1, 1))));
}

TEST(ObjectLightListsTest, PointLightsAreTestedAgainstTheRenderersOwnBox)
{
    // A box 20 x 0.1 x 1 turned 45 degrees about z; the light sits 2 units beyond its far end,
    // inside the reach of the loose world box (1.95 away) but not of the box itself.
    ListLightScene scene;
    const float h = std::sqrt(0.5f);
    scene.Add(kLightPoint, Vector3f(h, h, 0) * 12.0f, 1.97f, 1.0f);
    ObjectLightListRenderer renderer;
    // The axes carry the scale, so the local box of half size 0.5 becomes 20 x 0.1 x 1 in the
    // world.
    renderer.worldMatrix.SetPositionAndAxes(
        Vector3f(0, 0, 0), Vector3f(h, h, 0) * 20.0f, Vector3f(-h, h, 0) * 0.1f, Vector3f(0, 0, 1));
    // Set by hand to match the uneven axes above, since the matrix call doesn't touch this field.
    renderer.transformType = kTransformFlagNonUniformScale;
    renderer.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    // Half the world box on x and y: (10 + 0.05) * 0.7071 = 7.106. The light is at 8.485 on both
    // axes, 1.379 beyond, which makes 1.95 diagonally and is less than its range of 1.97.
    const float extent = (10.0f + 0.05f) * h;
    renderer.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(extent, extent, 0.5f));
    std::vector<ObjectLightListRenderer> renderers = {renderer};
    dynamic_array<ObjectLightEntry> list(kMemTempAlloc);
    dynamic_array<int32_t> offsets(kMemTempAlloc);
    BuildLists(renderers, scene.visible, 0, list, offsets);
    EXPECT_TRUE(list.empty());

    // Nearer the end it touches.
    scene.data[0]->m_LocalToWorld.SetTranslate(Vector3f(h, h, 0) * 11.5f);
    BuildLists(renderers, scene.visible, 0, list, offsets);
    EXPECT_EQ(list.size(), 1u);
}
