#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceStore.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace
{
TypeTreeIterator ChildNamed(const TypeTreeIterator& parent, const char* name)
{
    for (TypeTreeIterator child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        if (std::strcmp(child.Name(), name) == 0)
            return child;
    }
    return TypeTreeIterator();
}

// Stored levels before the list existed: one field per level, named after it (version 3 and
// older), with the platform defaults beside them.
struct NamedLevelsLayout
{
    int storedVersion = 3;
    QualitySetting fastest, simple;
    int32_t mobileQuality = 1;
    static const char* GetTypeString() { return "QualitySettings"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(storedVersion);
        transfer.Transfer(fastest, "Fastest");
        transfer.Transfer(simple, "Simple");
        transfer.Transfer(mobileQuality, "m_DefaultMobileQuality");
    }
};

// The list with the platform defaults beside it (version 4).
struct PlatformDefaultsLayout
{
    dynamic_array<QualitySetting> levels;
    int32_t standaloneQuality = 5;
    int32_t mobileQuality = 4;
    static const char* GetTypeString() { return "QualitySettings"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(4);
        transfer.Transfer(levels, "m_QualitySettings");
        transfer.Transfer(standaloneQuality, "m_DefaultStandaloneQuality");
        transfer.Transfer(mobileQuality, "m_DefaultMobileQuality");
    }
};

// A level of version 1: one vertical-sync switch instead of a count, or (a damaged upgrade) the
// count without the switch.
template<bool kStoresSwitch> struct VersionOneLevel
{
    CoreString name {"Old"};
    int32_t pixelLightCount = 7;
    bool syncToVBL = true;
    int32_t vSyncCount = 2;
    static const char* GetTypeString() { return "QualitySetting"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(name, "name");
        transfer.Transfer(pixelLightCount, "pixelLightCount");
        if constexpr (kStoresSwitch)
        {
            transfer.Transfer(syncToVBL, "syncToVBL");
            transfer.Align();
        }
        else
            transfer.Transfer(vSyncCount, "vSyncCount");
    }
};

template<bool kStoresSwitch> struct VersionOneLevelsLayout
{
    dynamic_array<VersionOneLevel<kStoresSwitch>> levels;
    static const char* GetTypeString() { return "QualitySettings"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(5);
        transfer.Transfer(levels, "m_QualitySettings");
    }
};

// Records what ApplySettings hands to the texture and level-of-detail code.
struct AppliedValues
{
    int anisotropic = -1, textureLimit = -1, maximumLOD = -1;
    float lodBias = -1.0f;
};
AppliedValues gApplied;

class QualitySettingsTests : public testing::Test
{
protected:
    void SetUp() override
    {
        gApplied = AppliedValues {};
        QualitySettingsAppliers appliers;
        appliers.setAnisotropicFilteringMode = [](int mode) { gApplied.anisotropic = mode; };
        appliers.setTextureQualityLimit = [](int limit) { gApplied.textureLimit = limit; };
        appliers.setLODBias = [](float bias) { gApplied.lodBias = bias; };
        appliers.setMaximumLODLevel = [](int level) { gApplied.maximumLOD = level; };
        SetQualitySettingsAppliers(appliers);

        // A fresh preferences folder per test; nothing of the user's own is read.
        m_Folder = std::filesystem::temp_directory_path()
            / ("radir-quality-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Folder);
        SetPlayerDataFolder(m_Folder.string());
    }
    void TearDown() override
    {
        SetQualitySettingsAppliers(QualitySettingsAppliers {});
        std::filesystem::remove_all(m_Folder);
    }

    std::filesystem::path m_Folder;
};
} // namespace

TEST_F(QualitySettingsTests, DefaultLevelsFollowTheTable)
{
    const dynamic_array<QualitySetting> levels = QualitySettings::MakeDefaultLevels();
    ASSERT_EQ(levels.size(), 6u);
    const char* names[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const int budgets[] = {4, 16, 64, 256, 1024, 4096};
    const int cascades[] = {1, 1, 1, 2, 2, 4};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(levels[i].name.c_str(), names[i]);
        EXPECT_EQ(levels[i].particleRaycastBudget, budgets[i]);
        EXPECT_EQ(levels[i].shadowCascades, cascades[i]);
        EXPECT_EQ(levels[i].shadowProjection, 1);
        EXPECT_EQ(levels[i].asyncUploadBufferSize, 4);
    }
    EXPECT_EQ(levels[1].textureQuality, 0);
    EXPECT_EQ(levels[0].textureQuality, 1);
    EXPECT_FLOAT_EQ(levels[2].lodBias, 0.7f);
    EXPECT_EQ(levels[4].antiAliasing, 2);
    EXPECT_TRUE(levels[3].softVegetation);
    EXPECT_FALSE(levels[3].softParticles);
    EXPECT_FLOAT_EQ(levels[0].shadowCascade2Split, 0.33333334f);

    ScopedManager<QualitySettings> settings;
    EXPECT_TRUE(settings->GetLevels().empty());
    settings->SetStrippedMaximumLODLevel(3);
    settings->Reset();
    EXPECT_EQ(settings->GetLevels().size(), 6u);
    EXPECT_EQ(settings->GetCurrentIndex(), 5);
    EXPECT_EQ(settings->GetStrippedMaximumLODLevel(), 3);
}

TEST_F(QualitySettingsTests, StreamsInStoredOrderAndReadsBack)
{
    ScopedManager<QualitySettings> settings;
    settings->Reset();
    settings->SetStrippedMaximumLODLevel(6);
    const std::vector<uint8_t> bytes = StreamBytesOf(*settings);

    // m_CurrentQuality, then the list: count and "Fastest" padded to 8 bytes.
    EXPECT_EQ(Int32At(bytes, 0), 5);
    EXPECT_EQ(Int32At(bytes, 4), 6);
    EXPECT_EQ(Int32At(bytes, 8), 7);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "Fastest", 7), 0);
    // A level after its name: five ints, three floats, the splits, four ints, the four flags,
    // and only then vSyncCount, lodBias and four ints: 88 bytes. "Good" follows "Fastest" (12 +
    // 88), "Fast" (8 + 88) and "Simple" (12 + 88); its flags are false, true, true, true.
    const size_t goodFlags = 8 + 100 + 96 + 100 + 8 + 60;
    EXPECT_EQ(bytes[goodFlags], 0);
    EXPECT_EQ(bytes[goodFlags + 1], 1);
    EXPECT_EQ(bytes[goodFlags + 3], 1);
    EXPECT_EQ(Int32At(bytes, goodFlags + 4), 1); // vSyncCount
    EXPECT_EQ(Int32At(bytes, bytes.size() - 4), 6); // m_StrippedMaximumLODLevel last

    ScopedManager<QualitySettings> read;
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*read, bytes), bytes.size());
    ASSERT_EQ(read->GetLevels().size(), 6u);
    EXPECT_EQ(read->GetCurrentIndex(), 5);
    EXPECT_EQ(read->GetStrippedMaximumLODLevel(), 6);
    EXPECT_EQ(StreamBytesOf(*read), bytes);

    // The first level's flags (at 80) and count (at 84) land in their own fields.
    std::vector<uint8_t> changed = bytes;
    changed[80] = 1;
    changed[84] = 2;
    ScopedManager<QualitySettings> reordered;
    StreamIntoObject<StreamReadTransfer>(*reordered, changed);
    EXPECT_TRUE(reordered->GetLevels()[0].softParticles);
    EXPECT_FALSE(reordered->GetLevels()[0].softVegetation);
    EXPECT_EQ(reordered->GetLevels()[0].vSyncCount, 2);
    EXPECT_FLOAT_EQ(reordered->GetLevels()[0].lodBias, 0.3f);

    const QualitySetting& good = read->GetLevels()[3];
    EXPECT_STREQ(good.name.c_str(), "Good");
    EXPECT_EQ(good.vSyncCount, 1);
    EXPECT_TRUE(good.billboardsFaceCameraPosition);
    EXPECT_FLOAT_EQ(good.shadowCascade4Split.z, 0.46666667f);
}

TEST_F(QualitySettingsTests, BigEndianStreamReadsTheSameLevel)
{
    ScopedManager<QualitySettings> settings;
    settings->Reset();
    std::vector<uint8_t> bytes = StreamBytesOf(*settings);
    // Keep "Good" alone: index 2, name, 15 words of values, the flags word, 6 words, the floor.
    bytes[0] = 2;
    const size_t good = 8 + 100 + 96 + 100;
    std::vector<uint8_t> native = {2, 0, 0, 0, 1, 0, 0, 0};
    native.insert(native.end(), bytes.begin() + good, bytes.begin() + good + 96);
    native.insert(native.end(), {7, 0, 0, 0});
    ASSERT_EQ(native.size(), 108u);

    // Every 4-byte word turned around except the name's characters and the four flags.
    std::vector<uint8_t> bigEndian = native;
    for (size_t at = 0; at < bigEndian.size(); at += 4)
    {
        if (at != 12 && at != 76)
            std::reverse(bigEndian.begin() + at, bigEndian.begin() + at + 4);
    }
    ScopedManager<QualitySettings> fromNative, fromBigEndian;
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*fromNative, native), native.size());
    EXPECT_EQ(StreamIntoObject<SwappedStreamReadTransfer>(*fromBigEndian, bigEndian), bigEndian.size());
    ASSERT_EQ(fromBigEndian->GetLevels().size(), 1u);
    EXPECT_STREQ(fromBigEndian->GetLevels()[0].name.c_str(), "Good");
    EXPECT_EQ(fromBigEndian->GetStrippedMaximumLODLevel(), 7);
    EXPECT_EQ(StreamBytesOf(*fromBigEndian), StreamBytesOf(*fromNative));
}

TEST_F(QualitySettingsTests, TypeTreeNamesTheStoredLayout)
{
    ScopedManager<QualitySettings> settings;
    settings->Reset();
    const TypeTree tree = TypeTreeOf(*settings);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Type(), "QualitySettings");
    EXPECT_EQ(root.Node().m_Version, 5);

    TypeTreeIterator field = root.FirstChild();
    EXPECT_STREQ(field.Name(), "m_CurrentQuality");
    EXPECT_EQ(field.Node().m_MetaFlag, 0x800u);
    field = field.NextSibling();
    EXPECT_STREQ(field.Name(), "m_QualitySettings");
    field = field.NextSibling();
    EXPECT_STREQ(field.Name(), "m_StrippedMaximumLODLevel");
    EXPECT_EQ(field.Node().m_MetaFlag, 0u);

    const TypeTreeIterator level = ChildNamed(ChildNamed(root, "m_QualitySettings").FirstChild(), "data");
    ASSERT_FALSE(level.IsNull());
    EXPECT_STREQ(level.Type(), "QualitySetting");
    EXPECT_EQ(level.Node().m_Version, 2);
    EXPECT_STREQ(ChildNamed(level, "billboardsFaceCameraPosition").NextSibling().Name(), "vSyncCount");
    EXPECT_TRUE(ChildNamed(level, "billboardsFaceCameraPosition").Node().m_MetaFlag & kMetaAlignBytes);
    EXPECT_EQ(ChildNamed(level, "softVegetation").Node().m_MetaFlag, 0x801u);
    EXPECT_EQ(ChildNamed(level, "shadowCascade4Split").Node().m_MetaFlag, 0x200800u);
    EXPECT_STREQ(ChildNamed(level, "shadowCascade4Split").Type(), "Vector3f");
}

TEST_F(QualitySettingsTests, ConsistencyCheckClampsEveryLevel)
{
    struct Case
    {
        int stored, antiAliasing;
    };
    const Case antiAliasing[] = {{-3, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {7, 4}, {8, 8}, {16, 8}};
    const Case cascades[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {9, 4}};
    for (const Case& c : antiAliasing)
    {
        QualitySetting level;
        level.antiAliasing = c.stored;
        level.Clamp();
        EXPECT_EQ(level.antiAliasing, c.antiAliasing) << c.stored;
    }
    for (const Case& c : cascades)
    {
        QualitySetting level;
        level.shadowCascades = c.stored;
        level.blendWeights = c.stored;
        level.Clamp();
        EXPECT_EQ(level.shadowCascades, c.antiAliasing) << c.stored;
        EXPECT_EQ(level.blendWeights, c.antiAliasing) << c.stored;
    }

    QualitySetting wild;
    wild.pixelLightCount = -4;
    wild.shadows = 7;
    wild.shadowResolution = -1;
    wild.shadowProjection = 2;
    wild.shadowDistance = -10.0f;
    wild.shadowNearPlaneOffset = -1.0f;
    wild.textureQuality = 11;
    wild.anisotropicTextures = 3;
    wild.vSyncCount = 5;
    wild.lodBias = std::numeric_limits<float>::quiet_NaN();
    wild.maximumLODLevel = 8;
    wild.particleRaycastBudget = -9;
    wild.Clamp();
    EXPECT_EQ(wild.pixelLightCount, 0);
    EXPECT_EQ(wild.shadows, 2);
    EXPECT_EQ(wild.shadowResolution, 0);
    EXPECT_EQ(wild.shadowProjection, 1);
    EXPECT_EQ(wild.shadowDistance, 0.0f);
    EXPECT_EQ(wild.shadowNearPlaneOffset, 0.0f);
    EXPECT_EQ(wild.textureQuality, 10);
    EXPECT_EQ(wild.anisotropicTextures, 2);
    EXPECT_EQ(wild.vSyncCount, 2);
    EXPECT_EQ(wild.lodBias, 0.0f);
    EXPECT_EQ(wild.maximumLODLevel, 7);
    EXPECT_EQ(wild.particleRaycastBudget, -9); // taken as it is
}

TEST_F(QualitySettingsTests, EmptyListBecomesTheGoodLevel)
{
    // A stored empty list with a stale index: the check and the after-load hook both end on the
    // single "Good" level, never on index -1.
    for (bool throughLoad : {false, true})
    {
        ScopedManager<QualitySettings> settings;
        std::vector<uint8_t> bytes = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        StreamIntoObject<StreamReadTransfer>(*settings, bytes);
        EXPECT_EQ(settings->GetCurrentIndex(), 3);
        if (throughLoad)
            settings->OnAfterLoad(kAwakeFromFileLoad);
        else
            settings->CheckConsistency();
        ASSERT_EQ(settings->GetLevels().size(), 1u);
        EXPECT_STREQ(settings->GetLevels()[0].name.c_str(), "Good");
        EXPECT_EQ(settings->GetCurrentIndex(), 0);
        EXPECT_EQ(settings->GetCurrent().pixelLightCount, 2);
    }
}

TEST_F(QualitySettingsTests, SavedPreferencePicksTheLevel)
{
    struct Case
    {
        const char* name;
        bool saved;
        PreferenceValue preference;
        int level;
    };
    const Case cases[] = {
        {"9", true, PreferenceValue::Integer(9), 5},
        {"-1", true, PreferenceValue::Integer(-1), 0},
        {"4", true, PreferenceValue::Integer(4), 4},
        {"none", false, {}, 2},
        {"text", true, PreferenceValue::Text("4"), 2},
        {"float", true, PreferenceValue::Float(3.0f), 2},
        {"0", true, PreferenceValue::Integer(0), 0},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(m_Folder);
        SetPlayerDataFolder(m_Folder.string() + c.name);
        if (c.saved)
            SetPreferenceValue(QualitySettings::kPreferenceKey, c.preference);
        ScopedManager<QualitySettings> settings;
        settings->Reset();
        std::vector<uint8_t> bytes = StreamBytesOf(*settings);
        bytes[0] = 2; // the stored index
        StreamIntoObject<StreamReadTransfer>(*settings, bytes);
        settings->OnAfterLoad(kAwakeFromFileLoad);
        EXPECT_EQ(settings->GetCurrentIndex(), c.level) << c.name;
        std::filesystem::remove_all(m_Folder.string() + c.name);
    }
}

TEST_F(QualitySettingsTests, ApplyingHandsTheLevelToItsReaders)
{
    ScopedManager<QualitySettings> settings;
    settings->Reset();
    settings->OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_EQ(gApplied.anisotropic, 2);
    EXPECT_EQ(gApplied.textureLimit, 0);
    EXPECT_FLOAT_EQ(gApplied.lodBias, 2.0f);
    EXPECT_EQ(gApplied.maximumLOD, 0);

    // Levels stripped from the build raise the applied maximum.
    settings->SetStrippedMaximumLODLevel(2);
    settings->ApplySettings();
    EXPECT_EQ(gApplied.maximumLOD, 2);

    // Without the texture and level-of-detail code nothing is applied, and nothing fails.
    SetQualitySettingsAppliers(QualitySettingsAppliers {});
    settings->ApplySettings();

    settings->SetCurrentShadowDistance(-5.0f);
    EXPECT_EQ(settings->GetCurrentShadowDistance(), 0.0f);
    settings->SetCurrentShadowDistance(42.5f);
    EXPECT_EQ(settings->GetCurrentShadowDistance(), 42.5f);
    EXPECT_EQ(settings->GetLevels()[5].shadowDistance, 42.5f);
}

TEST_F(QualitySettingsTests, OlderStoredLayoutsAreUpgraded)
{
    // Version 4: the level list, the mobile default as the current level, positional names.
    {
        PlatformDefaultsLayout stored;
        stored.levels = QualitySettings::MakeDefaultLevels();
        for (QualitySetting& level : stored.levels)
            level.name = "Level";
        stored.levels[4].pixelLightCount = 9;
        ScopedManager<QualitySettings> settings;
        ReadThroughTypeTree(*settings, stored);
        ASSERT_EQ(settings->GetLevels().size(), 6u);
        EXPECT_EQ(settings->GetCurrentIndex(), 4);
        EXPECT_STREQ(settings->GetLevels()[0].name.c_str(), "Fastest");
        EXPECT_STREQ(settings->GetLevels()[5].name.c_str(), "Fantastic");
        EXPECT_EQ(settings->GetLevels()[4].pixelLightCount, 9);
    }
    // Version 4 with another number of levels keeps the stored names.
    {
        PlatformDefaultsLayout stored;
        stored.levels.resize_initialized(2);
        stored.levels[1].name = "Mine";
        ScopedManager<QualitySettings> settings;
        ReadThroughTypeTree(*settings, stored);
        ASSERT_EQ(settings->GetLevels().size(), 2u);
        EXPECT_STREQ(settings->GetLevels()[1].name.c_str(), "Mine");
    }
    // Versions 3 and 2: six default levels overwritten from the fields named after them; at 2
    // every level's shadow projection becomes 0.
    for (int version : {3, 2})
    {
        NamedLevelsLayout stored;
        stored.storedVersion = version;
        stored.fastest.pixelLightCount = 11;
        stored.simple.lodBias = 0.9f;
        ScopedManager<QualitySettings> settings;
        ReadThroughTypeTree(*settings, stored);
        ASSERT_EQ(settings->GetLevels().size(), 6u);
        EXPECT_EQ(settings->GetCurrentIndex(), 1);
        const dynamic_array<QualitySetting>& levels = settings->GetLevels();
        EXPECT_EQ(levels[0].pixelLightCount, 11);
        EXPECT_FLOAT_EQ(levels[2].lodBias, 0.9f);
        EXPECT_EQ(levels[5].particleRaycastBudget, 4096); // not stored: the default level's
        EXPECT_STREQ(levels[3].name.c_str(), "Good");
        EXPECT_EQ(levels[5].shadowProjection, version == 2 ? 0 : 1) << version;
    }
}

TEST_F(QualitySettingsTests, VersionOneLevelsTurnTheSyncSwitchIntoACount)
{
    VersionOneLevelsLayout<true> switches;
    switches.levels.resize_initialized(2);
    switches.levels[1].syncToVBL = false;
    ScopedManager<QualitySettings> settings;
    ReadThroughTypeTree(*settings, switches);
    ASSERT_EQ(settings->GetLevels().size(), 2u);
    EXPECT_EQ(settings->GetLevels()[0].vSyncCount, 1);
    EXPECT_EQ(settings->GetLevels()[0].pixelLightCount, 7);
    EXPECT_STREQ(settings->GetLevels()[0].name.c_str(), "Old");
    EXPECT_EQ(settings->GetLevels()[1].vSyncCount, 0);

    // Without a stored switch the count read is kept.
    VersionOneLevelsLayout<false> counts;
    counts.levels.resize_initialized(1);
    ScopedManager<QualitySettings> kept;
    ReadThroughTypeTree(*kept, counts);
    ASSERT_EQ(kept->GetLevels().size(), 1u);
    EXPECT_EQ(kept->GetLevels()[0].vSyncCount, 2);
}

TEST_F(QualitySettingsTests, DamagedStreamsLeaveAValidCurrentLevel)
{
    ScopedManager<QualitySettings> settings;
    settings->Reset();
    ReadDamagedStreams<QualitySettings>(StreamBytesOf(*settings),
        [](const QualitySettings& read)
        {
            ASSERT_FALSE(read.GetLevels().empty());
            ASSERT_GE(read.GetCurrentIndex(), 0);
            ASSERT_LT(size_t(read.GetCurrentIndex()), read.GetLevels().size());
            EXPECT_EQ(&read.GetCurrent(), &read.GetLevels()[read.GetCurrentIndex()]);
        });
}

TEST_F(QualitySettingsTests, ManagerIsReachedThroughItsSlot)
{
    EXPECT_EQ(GetQualitySettingsPtr(), nullptr);
    ScopedManager<QualitySettings> settings;
    SetGameManager(kQualitySettingsSlot, settings.object);
    EXPECT_EQ(&GetQualitySettings(), settings.object);
    EXPECT_EQ(GetGameManagerTable().classIDs[kQualitySettingsSlot], 47);
}
