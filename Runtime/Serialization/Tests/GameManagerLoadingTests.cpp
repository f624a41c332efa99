#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/Serialization/PersistentManager/GameManagerLoading.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{
#define MANAGER_TEST_CLASS(Name, ID) EMPTY_TEST_OBJECT_CLASS(Name, GlobalGameManager, ID)

MANAGER_TEST_CLASS(PlayerSettings, 129)
MANAGER_TEST_CLASS(InputManager, 13)
MANAGER_TEST_CLASS(BuildSettings, 141)
MANAGER_TEST_CLASS(GraphicsSettings, 30)
MANAGER_TEST_CLASS(QualitySettings, 47)
MANAGER_TEST_CLASS(RuntimeInitializeOnLoadManager, 300)
MANAGER_TEST_CLASS(TimeManager, 5)
#undef MANAGER_TEST_CLASS

class GameManagerLoadingTests : public PersistentManagerTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        std::vector<ClassRegistration> classes = PersistentManagerTest::Classes();
        for (ClassRegistration registration :
            {&PlayerSettings::RegisterClass, &InputManager::RegisterClass, &BuildSettings::RegisterClass,
                &QualitySettings::RegisterClass, &RuntimeInitializeOnLoadManager::RegisterClass,
                &TimeManager::RegisterClass, &PreloadData::RegisterClass})
            classes.push_back(registration);
        if (m_WithGraphicsSettings)
            classes.push_back(&GraphicsSettings::RegisterClass);
        return classes;
    }

    // The managers at path id slot + 1; `replaceInput` stores another class in the input slot.
    void WriteManagers(bool replaceInput)
    {
        std::vector<WriteObjectEntry> entries = {
            {Create<PlayerSettings>(), kPlayerSettingsSlot + 1},
            {replaceInput ? static_cast<Object*>(Create<TimeManager>()) : Create<InputManager>(),
                kInputManagerSlot + 1},
            {Create<TimeManager>(), kTimeManagerSlot + 1},
            {Create<BuildSettings>(), kBuildSettingsSlot + 1},
            {Create<QualitySettings>(), kQualitySettingsSlot + 1},
            {Create<RuntimeInitializeOnLoadManager>(), kRuntimeInitializeOnLoadManagerSlot + 1},
        };
        if (m_WithGraphicsSettings)
            entries.push_back({Create<GraphicsSettings>(), kGraphicsSettingsSlot + 1});
        WriteAndForget(m_Managers, entries);
    }

    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        m_Managers = PathTo("globalgamemanagers");
        m_Assets = PathTo("globalgamemanagers.assets");
    }

    std::string m_Managers;
    std::string m_Assets;
    bool m_WithGraphicsSettings = true;
};

// A build without a graphics-settings class: its slot is left out of the start-up check.
class GameManagerLoadingWithoutGraphicsTests : public GameManagerLoadingTests
{
protected:
    void SetUp() override
    {
        m_WithGraphicsSettings = false;
        GameManagerLoadingTests::SetUp();
    }
};
} // namespace

TEST_F(GameManagerLoadingTests, StartupManagersLoadIntoTheirSlots)
{
    WriteManagers(false);
    EXPECT_EQ(LoadFirstGlobalManagers(m_Managers.c_str()), "");
    EXPECT_EQ(GetGameManager(kInputManagerSlot)->GetClassID(), InputManager::kClassID);
    EXPECT_EQ(
        GetGameManager(kRuntimeInitializeOnLoadManagerSlot)->GetClassID(), RuntimeInitializeOnLoadManager::kClassID);
    EXPECT_STREQ(GetGameManager(kQualitySettingsSlot)->GetName(), "QualitySettings");
    // Only the six start-up slots.
    EXPECT_FALSE(IsGameManagerSet(kTimeManagerSlot));
}

TEST_F(GameManagerLoadingWithoutGraphicsTests, SlotOfAnUnregisteredClassIsSkipped)
{
    WriteManagers(false);
    EXPECT_EQ(LoadFirstGlobalManagers(m_Managers.c_str()), "");
    EXPECT_FALSE(IsGameManagerSet(kGraphicsSettingsSlot));
    EXPECT_TRUE(IsGameManagerSet(kRuntimeInitializeOnLoadManagerSlot));
}

TEST_F(GameManagerLoadingTests, WrongObjectInASlotStopsTheStartup)
{
    WriteManagers(true);
    EXPECT_EQ(LoadFirstGlobalManagers(m_Managers.c_str()),
        "Failed to load InputManager (internal index #1).\r\nMost likely data file is corrupted, or built with "
        "mismatching\r\neditor and platform support versions.");
    EXPECT_FALSE(IsGameManagerSet(kBuildSettingsSlot));
}

TEST_F(GameManagerLoadingTests, MissingFileFailsOnTheFirstSlot)
{
    EXPECT_EQ(
        LoadFirstGlobalManagers(m_Managers.c_str()).find("Failed to load PlayerSettings (internal index #0)."), 0u);
}

TEST_F(GameManagerLoadingTests, AllManagersThenTheAssetsFile)
{
    WriteManagers(false);
    EXPECT_EQ(LoadRemainingGlobalManagers(m_Managers.c_str(), m_Assets.c_str()),
        "PreloadData is missing. It should always be there.");

    PersistenceTestAsset* listed = CreateAsset(5);
    PersistenceTestAsset* unlisted = CreateAsset(6);
    PreloadData* preload = Create<PreloadData>();
    preload->m_Assets.push_back(listed);
    WriteAndForget(m_Assets, {{preload, 1}, {listed, 2}, {unlisted, 3}});

    EXPECT_EQ(LoadRemainingGlobalManagers(m_Managers.c_str(), m_Assets.c_str()), "");
    EXPECT_EQ(GetGameManager(kTimeManagerSlot)->GetClassID(), TimeManager::kClassID);
    for (int slot : {15, 17, 18, 20, 21, 22})
        EXPECT_FALSE(IsGameManagerSet(slot)) << slot;
    for (int64_t pathID : {2, 3})
        EXPECT_NE(Object::IDToPointer(Manager().GetInstanceIDFromPathAndPathID(m_Assets.c_str(), pathID)), nullptr);
    EXPECT_FALSE(Manager().HasThreadedObjects());
    EXPECT_LE(CreateAsset(0)->GetInstanceID(), -10002);
    EXPECT_GE(Manager().GetInstanceIDFromPathAndPathID("later", 1), 10002);
}
