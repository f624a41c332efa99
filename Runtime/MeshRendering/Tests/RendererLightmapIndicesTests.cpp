/*
 * Checks that the lightmap indices kept by renderers follow the lightmap tables: loading a scene
 * moves them up by a base, unloading one moves down those behind the gap, and the special high
 * values stay put.
 */
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/MeshRendering/RendererLightmapIndices.h"
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"

TEST_F(MeshRenderingTest, AdditiveScenesMoveLoadedRendererIndicesPastTheActiveTables)
{
    Radir::GameObject& gameObject = MakeGameObject("lit");
    TestRenderer& first = Add<TestRenderer>(gameObject);
    TestRenderer& unlit = Add<TestRenderer>(MakeGameObject("unlit"));
    first.SetLightmapIndex(1);
    first.SetDynamicLightmapIndex(0);
    unlit.SetLightmapIndex(0xFFFF);
    AwakeFromLoadQueue loaded(kMemTempAlloc);
    loaded.Add(first);
    loaded.Add(unlit);
    // The bases are 5 for lightmaps and 2 for dynamic ones, so 1 becomes 6 and 0 becomes 2, while
    // 0xFFFF is left alone.
    ShiftLoadedRendererLightmapIndices(loaded, 5, 2);
    EXPECT_EQ(first.GetLightmapIndex(), 6);
    EXPECT_EQ(first.GetDynamicLightmapIndex(), 2);
    EXPECT_EQ(unlit.GetLightmapIndex(), 0xFFFF);
}

TEST_F(MeshRenderingTest, UnloadingRenumbersTheRenderersOfTheScene)
{
    TestRenderer& later = Add<TestRenderer>(MakeGameObject("later"));
    TestRenderer& earlier = Add<TestRenderer>(MakeGameObject("earlier"));
    // The renumbering goes over renderers in the scene, so both have to be linked first.
    UpdateAllRenderers();
    ASSERT_EQ(GetRendererScene().GetNodeCount(), 2u);
    later.SetLightmapIndex(6);
    earlier.SetLightmapIndex(2);
    later.SetDynamicLightmapIndex(0xFFFE);
    // Indices from 5 on drop by 5: 6 becomes 1 and 2 stays. The dynamic shift starts at 0, yet
    // 0xFFFE does not move.
    RenumberSceneRendererLightmapIndices(LightmapIndexShift {5, -5}, LightmapIndexShift {0, -1});
    EXPECT_EQ(later.GetLightmapIndex(), 1);
    EXPECT_EQ(earlier.GetLightmapIndex(), 2);
    EXPECT_EQ(later.GetDynamicLightmapIndex(), 0xFFFE);
}
