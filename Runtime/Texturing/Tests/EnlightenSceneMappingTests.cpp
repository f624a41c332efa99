/*
 * Checks how scene mappings are merged into one table, taken out again and searched. MakeScene
 * builds a small mapping with predictable ids and hashes, so each expected index can be worked out
 * by hand. Appending has to rebase a scene's renderer, system and atlas indices, and removing has
 * to undo that for the scenes behind it. The other tests cover lookups that find nothing, terrain
 * chunks, index ranges larger than the arrays, and the arithmetic of dynamic lightmap scale and
 * offset.
 */
#include "Runtime/Texturing/EnlightenSceneMapping.h"

#include <gtest/gtest.h>

namespace
{
Hash128 MakeHash(uint64_t value)
{
    Hash128 hash;
    // Only the first 64 bits tell the test hashes apart.
    hash.u64[0] = value;
    return hash;
}

// `systems` systems of `renderersPerSystem` renderers each (instance ids from firstRenderer), the
// systems spread over `atlases` atlases, system i hashed as hashBase + i.
EnlightenSceneMapping MakeScene(int systems, int renderersPerSystem, int atlases, InstanceID firstRenderer, uint64_t hashBase)
{
    EnlightenSceneMapping mapping;
    for (int system = 0; system < systems; ++system)
    {
        EnlightenSystemInformation& info = mapping.GetSystems().emplace_back();
        info.rendererIndex = uint32_t(system * renderersPerSystem);
        info.rendererSize = uint32_t(renderersPerSystem);
        // Integer division spreads the systems in order: 3 systems over 2 atlases get atlases 0, 0
        // and 1.
        info.atlasIndex = system * atlases / systems;
        info.inputSystemHash = MakeHash(hashBase + uint64_t(system));
        for (int r = 0; r < renderersPerSystem; ++r)
        {
            EnlightenRendererInformation& renderer = mapping.GetRenderers().emplace_back();
            renderer.renderer.SetInstanceID(firstRenderer + system * renderersPerSystem + r);
            renderer.systemId = system;
        }
    }
    for (int atlas = 0; atlas < atlases; ++atlas)
        mapping.GetSystemAtlases().emplace_back().firstSystemId = atlas * systems / atlases;
    // Lookups by instance id use an index built from the renderer array, so it is rebuilt once the
    // ids are in place. Tests that change an id afterwards rebuild it again.
    mapping.RebuildRendererIndex();
    return mapping;
}
} // namespace

TEST(EnlightenSceneMappingTests, AppendingAndRemovingOneSceneLeavesNothing)
{
    EnlightenSceneMapping combined;
    combined.AppendSceneData(7, MakeScene(3, 2, 2, 100, 1000));
    EXPECT_EQ(combined.GetSystems().size(), 3u);
    EXPECT_EQ(combined.FindSceneRange(7), 0);
    // The argument is the position of the scene's range, not the scene id: scene 7 was found at
    // range 0. The result pairs the first atlas that has to be renumbered with the amount to add;
    // (-1, 0) means there is none.
    const std::pair<int32_t, int32_t> shift = combined.RemoveSceneData(0);
    EXPECT_EQ(shift, std::make_pair(-1, 0));
    EXPECT_TRUE(combined.GetRenderers().empty());
    EXPECT_TRUE(combined.GetSystems().empty());
    EXPECT_TRUE(combined.GetSystemAtlases().empty());
    EXPECT_TRUE(combined.GetSceneRanges().empty());
    EXPECT_EQ(combined.FindRenderer(100), nullptr);
}

TEST(EnlightenSceneMappingTests, RemovingTheFirstSceneShiftsTheSecondDown)
{
    EnlightenSceneMapping combined;
    combined.AppendSceneData(1, MakeScene(2, 3, 2, 100, 1000));
    EnlightenSceneMapping second = MakeScene(2, 1, 1, 200, 2000);
    // System 1 of the second scene. After the append it is system 3, because the first scene's two
    // systems come before it.
    second.GetTerrainChunks().push_back({1, 1, 1});
    combined.GetTerrainChunks().push_back({0, 2, 1}); // a terrain of the first scene
    combined.AppendSceneData(2, second);
    // The first scene holds 2 systems of 3 renderers, so the second scene's renderers start at 6.
    // Its single atlas 0 becomes atlas 2 behind the first scene's two.
    EXPECT_EQ(combined.GetSystems()[2].rendererIndex, 6u);
    EXPECT_EQ(combined.GetSystems()[3].atlasIndex, 2);
    EXPECT_EQ(combined.GetTerrainChunks()[1].firstSystemId, 3);

    const std::pair<int32_t, int32_t> shift = combined.RemoveSceneData(0);
    // What was atlas 2 moves down by 2 and becomes atlas 0. Whoever keeps atlas indices elsewhere
    // needs this pair to follow the move.
    EXPECT_EQ(shift, std::make_pair(2, -2)) << "atlases 0-1 removed";
    ASSERT_EQ(combined.GetSystems().size(), 2u);
    EXPECT_EQ(combined.GetSystems()[0].rendererIndex, 0u);
    // This was renderer 7 before the six renderers of the first scene went away.
    EXPECT_EQ(combined.GetSystems()[1].rendererIndex, 1u);
    EXPECT_EQ(combined.GetSystems()[0].atlasIndex, 0);
    EXPECT_EQ(combined.GetRenderers()[1].systemId, 1);
    EXPECT_EQ(combined.GetSystemAtlases()[0].firstSystemId, 0);
    EXPECT_EQ(combined.GetSceneRanges()[0].firstSystem, 0);
    ASSERT_EQ(combined.GetTerrainChunks().size(), 1u) << "the first scene's terrain goes with it";
    EXPECT_EQ(combined.GetTerrainChunks()[0].firstSystemId, 1);
    // Renderer 201 is the second one of the second scene and belongs to its system 1, hashed 2000
    // + 1. The lookup works without a rebuild here, so removal has to keep the index current
    // itself.
    EXPECT_EQ(combined.GetInputSystemHashOfRenderer(201), MakeHash(2001));
    EXPECT_EQ(combined.FindRenderer(100), nullptr);
}

TEST(EnlightenSceneMappingTests, LookupsAnswerNoneOutsideTheTables)
{
    EnlightenSceneMapping mapping = MakeScene(2, 1, 1, 10, 50);
    // Two entries for one renderer: the lower index wins.
    mapping.GetRenderers()[1].renderer.SetInstanceID(10);
    // The id was changed behind the index's back, so the index must be rebuilt before the lookup.
    mapping.RebuildRendererIndex();
    EXPECT_EQ(mapping.FindRenderer(10), &mapping.GetRenderers()[0]);
    // System ids -1 and 2 lie just outside the two systems 0 and 1; both ends give null rather
    // than an element.
    EXPECT_EQ(mapping.GetSystemRenderer(-1), nullptr);
    EXPECT_EQ(mapping.GetSystemRenderer(2), nullptr);
    EXPECT_EQ(mapping.GetSystemRendererCount(5), 0);
    EXPECT_FALSE(mapping.GetInputSystemHashOfRenderer(999).IsValid());
    EXPECT_EQ(mapping.FindSystemByInputHash(MakeHash(51)), 1);
    EXPECT_EQ(mapping.GetSystemAtlasByInputHash(MakeHash(77)), nullptr);
    EXPECT_EQ(mapping.RemoveSceneData(0), std::make_pair(-1, 0)) << "no ranges: nothing removed";
    EXPECT_EQ(mapping.GetSystems().size(), 2u);
    dynamic_array<Hash128> hashes(kMemTempAlloc);
    mapping.GetRadiositySystemHashes(hashes);
    EXPECT_EQ(hashes.size(), 2u);
}

TEST(EnlightenSceneMappingTests, TerrainChunksMapToTheirScaleAndOffset)
{
    EnlightenSceneMapping mapping = MakeScene(8, 1, 1, 10, 300);
    for (EnlightenRendererInformation& renderer : mapping.GetRenderers())
        renderer.renderer.SetInstanceID(42); // one terrain renderer behind every chunk
    // Chunks start at system 0 and form a grid of 4 by 2, which covers the 8 systems made above.
    mapping.GetTerrainChunks().push_back({0, 4, 2});
    mapping.RebuildRendererIndex();
    Vector4f scaleOffset;
    // Hash 305 is system 5. In rows of 4 that is column 1, row 1, so the scale is (1/4, 1/2) and
    // the offset (1 * 0.25, 1 * 0.5).
    ASSERT_TRUE(mapping.GetTerrainChunkScaleOffset(scaleOffset, 42, MakeHash(305)));
    EXPECT_EQ(scaleOffset, Vector4f(0.25f, 0.5f, 0.25f, 0.5f));
    EXPECT_FALSE(mapping.GetTerrainChunkScaleOffset(scaleOffset, 43, MakeHash(305)));
    int first = -1, x = 0, y = 0;
    EXPECT_TRUE(mapping.FindTerrainChunks(42, first, x, y));
    EXPECT_EQ(x * y, 8);
    // A terrain is found through the hash of its first system; 301 belongs to its second chunk and
    // finds nothing.
    EXPECT_TRUE(mapping.FindTerrainChunksBySystemHash(x, y, MakeHash(300)));
    EXPECT_FALSE(mapping.FindTerrainChunksBySystemHash(x, y, MakeHash(301)));
}

TEST(EnlightenSceneMappingTests, DamagedRangesRemoveOnlyWhatTheArraysHold)
{
    EnlightenSceneMapping combined;
    EnlightenSceneMapping scene = MakeScene(2, 1, 1, 10, 50);
    // System 1 claims renderers 1 to 1000 where the array ends at 1. Removal has to stop at the
    // array's end and still leave no renderer or atlas behind.
    scene.GetSystems()[1].rendererSize = 1000; // runs past the renderers
    scene.GetSystems()[1].atlasIndex = 99; // past the atlases
    combined.AppendSceneData(3, scene);
    EXPECT_EQ(combined.RemoveSceneData(0), std::make_pair(-1, 0));
    EXPECT_TRUE(combined.GetRenderers().empty());
    EXPECT_TRUE(combined.GetSystemAtlases().empty());
}

TEST(EnlightenSceneMappingTests, DynamicLightmapScaleOffsetDividesOutTheRenderersOwn)
{
    EnlightenRendererInformation info;
    info.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.25f, 0.1f, 0.2f);
    const auto own = [](const void*, Vector4f& scaleOffset) {
        scaleOffset = Vector4f(2.0f, 0.5f, 0.5f, 1.0f);
        return true;
    };
    // The scale is divided by the renderer's own: 0.5 / 2 = 0.25 and 0.25 / 0.5 = 0.5. The own
    // offset, scaled by that quotient, is then subtracted: 0.1 - 0.25 * 0.5 = -0.025 and 0.2 - 0.5
    // * 1 = -0.3.
    const int renderer = 0;
    EXPECT_EQ(EnlightenSceneMapping::GetRendererDynamicLightmapST(&renderer, own, info),
        Vector4f(0.25f, 0.5f, 0.1f - 0.5f * 0.5f / 2.0f, 0.2f - 0.25f * 1.0f / 0.5f));
    // Without a renderer the stored value comes back unchanged, even though the callback would
    // have supplied a scale and offset.
    EXPECT_EQ(EnlightenSceneMapping::GetRendererDynamicLightmapST(nullptr, own, info), info.dynamicLightmapSTInSystem);
}
