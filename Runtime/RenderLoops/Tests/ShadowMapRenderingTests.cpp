/*
 * Tests for the shadow caster sort and for the state that shadow receivers read. The first half
 * checks how a caster's properties are packed into a 64-bit key and that a list of such keys comes
 * out in the order std::sort gives, within a limit on spawned jobs. The second half checks what
 * receiver setup leaves in the graphics device's builtin vectors and in a keyword set, and how
 * switching shadows off clears those keywords.
 */
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/RenderLoops/ForwardShadows.h"
#include "Runtime/RenderLoops/Shadows/ScreenSpaceShadows.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapRendering.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
TEST(ShadowSortKeyTest, KeysPutTwoSidedLastGroupMaterialsAndMeshesAndOrderByDepth)
{
    struct Case
    {
        const char* what;
        bool twoSided;
        int32_t material;
        uint32_t mesh;
        float depth;
        uint64_t key;
    };
    // From the top, a key holds the two-sided bit (63), the material (62 to 32), the low half of
    // the mesh (31 to 16) and the depth in its low 14 bits, so an ascending sort compares them in
    // that order. Depth is clamped to 0..1, scaled by 16383 and truncated: 0.5 gives 8191.5 and is
    // stored as 8191.
    const Case cases[] = {
        {"nothing", false, 0, 0, 0.0f, 0},
        {"two-sided is the top bit", true, 0, 0, 0.0f, uint64_t(1) << 63},
        {"the material keeps 31 bits", false, -1, 0, 0.0f, uint64_t(0x7fffffff) << 32},
        {"the mesh keeps its low 16 bits", false, 0, 0x12345u, 0.0f, uint64_t(0x2345) << 16},
        {"depth 1 is 16383", false, 0, 0, 1.0f, 16383},
        {"depth truncates", false, 0, 0, 0.5f, 8191},
        {"depth clamps below", false, 0, 0, -3.0f, 0},
        {"depth clamps above", false, 0, 0, 7.0f, 16383},
        {"all fields", true, 5, 7, 1.0f, (uint64_t(1) << 63) | (uint64_t(5) << 32) | (uint64_t(7) << 16) | 16383},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeShadowSortKey(c.twoSided, c.material, c.mesh, c.depth), c.key) << c.what;
}

class ShadowKeySortTest : public WithJobSystemTest
{
};

TEST_F(ShadowKeySortTest, SortsLikeStdSortAndSpawnsJobsOnlyForLongLists)
{
    struct Case
    {
        int count;
        int maxSpawned;
    };
    // The second number is an upper bound, not an exact count. 63 and 64 sit on either side of the
    // length from which a job is allowed, and 1024 and 5000 share the limit of four.
    const Case cases[] = {{0, 0}, {5, 0}, {63, 0}, {64, 1}, {127, 1}, {1024, 4}, {5000, 4}};
    // A fixed seed gives the same keys on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (const Case& c : cases)
    {
        std::vector<ShadowSortRecord> records(size_t(c.count));
        std::vector<uint64_t> keys;
        for (int i = 0; i < c.count; ++i)
        {
            // Two 32-bit draws fill the whole key, so the high bits are sorted on as well as the
            // low ones.
            records[size_t(i)].key = (uint64_t(random()) << 32) | random();
            records[size_t(i)].caster = i;
            keys.push_back(records[size_t(i)].key);
        }
        // Starting at -1 makes the later check for at least 0 prove that the sort wrote the count,
        // even for the empty list.
        int spawned = -1;
        ParallelSortShadowKeys(records.data(), c.count, &spawned);
        std::sort(keys.begin(), keys.end());
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(records[size_t(i)].key, keys[size_t(i)]) << c.count << " at " << i;
        EXPECT_GE(spawned, 0) << c.count;
        EXPECT_LE(spawned, c.maxSpawned) << c.count;
    }
}

class ShadowReceiverTest : public CameraTest
{
protected:
    Vector4f Builtin(const char* name)
    {
        int index = -1;
        // EXPECT is used because a gtest ASSERT returns without a value and would not compile in a
        // function that returns one.
        EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
        return GetGfxDevice()->GetBuiltinParams().vectors[index];
    }
};

TEST_F(ShadowReceiverTest, CascadeParametersAndTheSingleCascadeKeyword)
{
    const int32_t single = ShaderKeywordRegistry::GetOrCreate("SHADOWS_SINGLE_CASCADE");
    Matrix4x4f matrices[4];
    for (int k = 0; k < 4; ++k)
        matrices[k].SetScale(Vector3f(1.0f / float(1 << k), 1.0f, 1.0f)); // cascade k covers 2^k times the world
    const float splits[5] = {0.3f, 5.0f, 10.0f, 20.0f, 40.0f};
    const Vector4f spheres[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    struct Case
    {
        int cascades;
        bool single;
    };
    for (const Case& c : {Case {1, true}, Case {2, false}, Case {4, false}})
    {
        ShaderKeywordSet keywords;
        // The keyword starts in the opposite state, so the call has to switch it on for one
        // cascade and off for two or four.
        keywords.Set(single, !c.single);
        SetShadowReceiverParams(matrices, c.cascades, splits, spheres, keywords);
        EXPECT_EQ(keywords.IsEnabled(single), c.single) << c.cascades;
    }
    // The builtins still hold the values of the last loop pass, the one with four cascades. Near
    // and far are the same five splits shifted by one: cascade 1 runs from 5 to 10.
    EXPECT_EQ(Builtin("_LightSplitsNear"), Vector4f(0.3f, 5.0f, 10.0f, 20.0f));
    EXPECT_EQ(Builtin("_LightSplitsFar"), Vector4f(5.0f, 10.0f, 20.0f, 40.0f));
    EXPECT_EQ(Builtin("radir_ShadowSplitSpheres2"), spheres[2]);
    // The radii vector gathers the w of each sphere unchanged; 4, 8, 12 and 16 are not squared on
    // the way.
    EXPECT_EQ(Builtin("radir_ShadowSplitSqRadii"), Vector4f(4, 8, 12, 16));
    // Each scale is relative to cascade 0. Cascade 3 has an x scale of 1/8, so 1 / 0.125 gives 8.
    const Vector4f scales = Builtin("radir_ShadowCascadeScales");
    EXPECT_FLOAT_EQ(scales.x, 1.0f);
    EXPECT_NEAR(scales.y, 2.0f, 1e-4f);
    EXPECT_NEAR(scales.w, 8.0f, 1e-3f);
}

// A pass drawn without shadows after a single-cascade receiver must not keep its keyword.
TEST(ShadowKeywordTest, ShadowsOffClearsEveryShadowKeywordButItself)
{
    const char* const names[] = {"SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT",
        "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "SHADOWS_SINGLE_CASCADE"};
    ShaderKeywordSet keywords;
    for (const char* name : names)
        keywords.Enable(ShaderKeywordRegistry::GetOrCreate(name));
    // A keyword unrelated to shadows shows that the call clears selected keywords and not the
    // whole set.
    const int32_t other = ShaderKeywordRegistry::GetOrCreate("DIRECTIONAL");
    keywords.Enable(other);
    SetShadowsOffKeyword(keywords);
    for (const char* name : names)
        EXPECT_FALSE(keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(name))) << name;
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate("SHADOWS_OFF")));
    EXPECT_TRUE(keywords.IsEnabled(other)) << "the light's own keyword stays";
}
} // namespace
