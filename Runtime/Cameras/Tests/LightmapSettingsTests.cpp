/*
 * Checks how the lightmap settings keep one table of lightmaps for several scenes, with a range
 * for each scene that added some. Appending extends the table and adds a range; removing a scene
 * closes the gap and returns the shift that renderers' stored indices need. Other tests cover
 * texture fallbacks, the upgrade from version 1 and the order of stored fields. The last one
 * installs the settings and a recording GI module globally, fires scene callbacks and puts the
 * previous globals back. Elsewhere the settings object is used directly, without being registered
 * as a manager.
 */
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Gives each test its own settings object, reset after creation and destroyed at the end.
class LightmapSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings = static_cast<LightmapSettings*>(
            Object::CreateByClassID(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
    }
    void TearDown() override { DestroyObjectNow(m_Settings); }

    // Returns count default entries with no textures assigned, enough for tests that look only at
    // sizes and ranges.
    static dynamic_array<LightmapData> Lightmaps(size_t count)
    {
        dynamic_array<LightmapData> lightmaps(kMemTempAlloc);
        lightmaps.resize_initialized(count);
        return lightmaps;
    }

    LightmapSettings* m_Settings = nullptr;
};

// The settings as version 1 stored them: no mode, no real-time switch.
struct LightmapSettingsVersion1
{
    static const char* GetTypeString() { return "LightmapSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(mode, "m_LightmapsMode");
    }
    // Differs from the mode 1 expected after the upgrade, which shows that the stored value is not
    // carried over.
    int32_t mode = 2;
};
} // namespace

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLightmapLimit)
{
    // Fills the table to two below the limit of 65533. Three more would make 65534 and are refused
    // as a whole, leaving the size at 65531; two more fit exactly.
    ASSERT_TRUE(m_Settings->AppendLightmaps(1, Lightmaps(65531)));
    // Has to exist before the refused append, so that the message is logged during its lifetime.
    TransferLogCapture log;
    EXPECT_FALSE(m_Settings->AppendLightmaps(2, Lightmaps(3)));
    EXPECT_TRUE(
        TransferLogCapture::Contains("Can't append 3 lightmaps, since that would exceed the 65533 lightmaps limit. "));
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 65531u);
    EXPECT_TRUE(m_Settings->AppendLightmaps(2, Lightmaps(2)));
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 65533u);
    EXPECT_TRUE(m_Settings->AppendLightmaps(3, Lightmaps(0))) << "nothing to append";
    // Only scenes 1 and 2 have a range: neither the refused append nor the empty one added any.
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges().size(), 2u);
}

TEST_F(LightmapSettingsTest, RemovingAScenesLightmapsShiftsTheLaterOnes)
{
    m_Settings->AppendLightmaps(10, Lightmaps(5));
    m_Settings->AppendLightmaps(20, Lightmaps(2));
    // Scene 10 held indices 0 to 4 and scene 20 held 5 and 6. Removing scene 10 moves everything
    // from index 5 down by 5.
    const std::optional<LightmapIndexShift> shift = m_Settings->RemoveLightmaps(10);
    ASSERT_TRUE(shift.has_value());
    EXPECT_EQ(shift->firstIndex, 5);
    EXPECT_EQ(shift->delta, -5);
    EXPECT_EQ(ShiftLightmapIndex(5, *shift), 0);
    EXPECT_EQ(ShiftLightmapIndex(6, *shift), 1);
    // 0xFFFF lies above the first index but is no table entry, so a shift leaves it alone.
    EXPECT_EQ(ShiftLightmapIndex(0xFFFF, *shift), 0xFFFF);
    ASSERT_EQ(m_Settings->GetLightmapSceneRanges().size(), 1u);
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges()[0].firstIndex, 0);
    EXPECT_EQ(m_Settings->GetLightmaps().size(), 2u);
    // An empty result means there is no index to renumber. It doesn't tell a removed last range
    // from an unknown scene such as 99.
    EXPECT_FALSE(m_Settings->RemoveLightmaps(20).has_value()) << "the last range renumbers nothing";
    EXPECT_FALSE(m_Settings->RemoveLightmaps(99).has_value());
}

TEST_F(LightmapSettingsTest, ShiftsNeverWrapIntoATableOrOntoAReservedIndex)
{
    // 65530 + 10 is 65540, which would wrap to 4 in 16 bits and name some other lightmap. The
    // result stops at 0xFFFD instead, one past the highest index a full table can have.
    EXPECT_EQ(ShiftLightmapIndex(65530, {0, 10}), 0xFFFD);
    EXPECT_EQ(ShiftLightmapIndex(0xFFFE, {0, 10}), 0xFFFE);
    EXPECT_EQ(ShiftLightmapIndex(3, {5, -5}), 3) << "below the first index";
}

TEST_F(LightmapSettingsTest, TexturesOutsideTheTablesAreTheFallbacks)
{
    m_Settings->AppendLightmaps(1, Lightmaps(1));
    // Index 0 is inside the table, but its entry has no texture, so the black texture stands in.
    // Index 1 is past the end and gives 0, as does -1 for the real-time table.
    const LightmapSettings::TexturePair unresolved = m_Settings->GetLightmapTextures(0);
    EXPECT_EQ(unresolved.lightmap, unresolved.indirect) << "both the black texture";
    EXPECT_EQ(m_Settings->GetLightmapTextures(1).lightmap, 0);
    EXPECT_EQ(m_Settings->GetRealtimeLightmapTextures(-1).ids[0], 0);
    dynamic_array<LightmapSettings::TextureTriple> triples(kMemTempAlloc);
    triples.push_back({{4, 5, 6}});
    m_Settings->SetRealtimeLightmapTextureIDs(triples);
    EXPECT_EQ(m_Settings->GetRealtimeLightmapTextures(0).ids[2], 6);
}

TEST_F(LightmapSettingsTest, ResetRangesMakeOneRangeForTheReplacingScene)
{
    m_Settings->AppendLightmaps(1, Lightmaps(2));
    m_Settings->AppendLightmaps(2, Lightmaps(3));
    // Merges the ranges of 2 and 3 lightmaps into a single range of 5 owned by scene 7; the
    // lightmaps themselves stay.
    m_Settings->ResetLightmapSceneRanges(7);
    ASSERT_EQ(m_Settings->GetLightmapSceneRanges().size(), 1u);
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges()[0].sceneHandle, 7);
    EXPECT_EQ(m_Settings->GetLightmapSceneRanges()[0].count, 5);
    EXPECT_TRUE(m_Settings->GetEnlightenSceneMapping().GetSceneRanges().empty()) << "no GI systems, no range";
}

TEST_F(LightmapSettingsTest, OlderStoredVersionsResetTheModeAndTheRealtimeSwitch)
{
    // The conversions are registered for this one read and cleared again right after it, so later
    // tests don't find them in place.
    TypeTreeReadTransfer::RegisterBasicTypeConversions();
    LightmapSettingsVersion1 stored;
    ReadObjectThroughStoredLayout(*m_Settings, stored);
    TypeTreeReadTransfer::ClearTypeConversions();
    EXPECT_EQ(m_Settings->GetLightmapsMode(), 1);
    EXPECT_TRUE(m_Settings->GetGISettings().m_EnableBakedLightmaps);
    EXPECT_FALSE(m_Settings->GetGISettings().m_EnableRealtimeLightmaps);
}

TEST_F(LightmapSettingsTest, StoredFieldsInOrder)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, m_Settings, int32_t(sizeof(LightmapSettings)));
    m_Settings->RunTransfer(build);
    const std::string described = DescribeTree(tree);
    // An ordered selection, not the full list: other fields may sit between these.
    const char* order[] = {"1 EnlightenSceneMapping m_EnlightenSceneMapping", "EnlightenRendererInformation data",
        "Vector4f dynamicLightmapSTInSystem", "EnlightenTerrainChunksInformation data",
        "1 PPtr<LightProbes> m_LightProbes", "1 vector m_Lightmaps", "LightmapData data",
        "1 int m_LightmapsMode 4 16384", "1 GISettings m_GISettings", "1 int m_RuntimeCPUUsage"};
    size_t at = 0;
    for (const char* expected : order)
    {
        // Each search starts at the previous match, so a field stored too early is not found and
        // the test fails with the whole tree printed.
        const size_t found = described.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << described;
        at = found;
    }
}

namespace
{
// Counts the scene notices the GI module gets.
class SceneNoticeEnlighten : public IEnlighten
{
public:
    bool SetRendererEmission(Renderer*, const ColorRGBAf&) override { return false; }
    bool QueueRendererMaterialUpdate(int32_t) override { return false; }
    void OnSceneLoaded(int sceneHandle) override { loaded.push_back(sceneHandle); }
    void SyncGIData(const CoreString& folder) override { syncFolders.push_back(folder.c_str()); }
    void QueueAllMaterialUpdates() override { }
    std::vector<int> loaded;
    std::vector<std::string> syncFolders;
};
} // namespace

TEST_F(LightmapSettingsTest, TheGIModuleHearsOfLoadedScenesAndOfScenesWhoseGIDataLeaves)
{
    // The callbacks reach the settings and the module through globals, so both are replaced for
    // the test and remembered for restoring.
    GameManager* previousSettings = GetGameManagerPtr(kLightmapSettingsSlot);
    IEnlighten* previousModule = GetIEnlighten();
    SetGameManager(kLightmapSettingsSlot, m_Settings);
    SceneNoticeEnlighten module;
    SetIEnlighten(&module);

    AwakeFromLoadQueue queue(kMemTempAlloc);
    // A scene gets a GI range only if there are GI systems; without this one, unloading scene 4
    // would bring no notice.
    m_Settings->GetEnlightenSceneMapping().GetSystems().resize_initialized(1);
    GetGlobalCallbacks().sceneObjectsAwakened.Invoke(4, queue, 0); // replaces: one GI range for 4
    GetGlobalCallbacks().sceneUnloaded.Invoke(9); // no GI range: no notice
    GetGlobalCallbacks().sceneUnloaded.Invoke(4);

    // Restored before the fixture destroys the settings and before the local module goes out of
    // scope, or the globals would point at dead objects.
    SetIEnlighten(previousModule);
    SetGameManager(kLightmapSettingsSlot, previousSettings);
    EXPECT_EQ(module.loaded, std::vector<int>({4}));
    EXPECT_EQ(module.syncFolders, std::vector<std::string>({""})) << "unloading syncs with an empty folder";
}
