#include "Game/Flow/BootSequence.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/SceneNames.h"
#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Services/Recording/RecordingThumbnails.h"
#include "Game/Tests/SessionLevel.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "ScriptApi/Core/PlayerPrefs.h"

#include <filesystem>
#include <unistd.h>

#include <string>
#include <vector>

namespace GameTests
{
// Preferences in a folder of each test's own (the store keeps those of a folder it has read).
class Boot : public SessionLevelTest
{
protected:
    void SetUp() override
    {
        SessionLevelTest::SetUp();
        static int s_Count = 0;
        m_Folder = std::filesystem::temp_directory_path()
            / ("radir-boot-" + std::to_string(getpid()) + "-" + std::to_string(++s_Count));
        SetPlayerDataFolder(m_Folder.string());
    }
    void TearDown() override
    {
        // The managers the boot made outlive scenes and install the game's service clients: they
        // go first (uninstalling them), and their classes start afresh for the tests after this.
        DestroyManager<Game::Kit::GameCenterManager>();
        DestroyManager<Game::RecordingThumbnails>();
        SessionLevelTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }
    template<class T> static void DestroyManager()
    {
        if (T::get_HasInstance())
            RadirEngine::Object::DestroyImmediate(T::instance->get_gameObject(), false);
        T::shuttingDown = false;
        T::instance = nullptr;
    }
    // The boot scene starting: the frame count until its scene load.
    int Run(int32_t startMode)
    {
        m_Scenes->loads.clear();
        auto* boot = Script<Game::BootSequence>(Object("Boot", 0.0f, 0.0f));
        boot->startMode = startMode;
        return FramesUntilLoad(200);
    }
    static bool FirstRunWritten()
    {
        return RadirEngine::PlayerPrefs::HasKey(managed::String::NewFromUTF8(Game::BootSequence::kFirstRunKey));
    }

    std::filesystem::path m_Folder;
};

// Frames of 0.02 s: 2.3 s of splash on the very first start, 2.0 s on every later one.
TEST_F(Boot, TheFirstStartPlaysTheFirstLevelAndLaterStartsOpenTheMenu)
{
    m_Catalog->worlds->Data()[0]->levels->Data()[0]->sceneName = managed::String::NewFromUTF8("Level 0-0");
    ASSERT_FALSE(FirstRunWritten());
    ASSERT_FALSE(Game::Kit::GameCenterManager::get_HasInstance());
    int frames = Run(Game::BootSequence::kNormalStart);
    EXPECT_TRUE(Game::Kit::GameCenterManager::get_HasInstance()) << "the boot makes the long-lived managers";
    EXPECT_TRUE(Game::RecordingThumbnails::get_HasInstance());
    EXPECT_GE(frames, 115);
    EXPECT_LE(frames, 117);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {"Level 0-0 single sync"});
    EXPECT_TRUE(FirstRunWritten());
    EXPECT_EQ(Game::LevelPlayRequest::World(), 0);
    EXPECT_EQ(Game::LevelPlayRequest::Level(), 0);

    Game::LevelPlayRequest::Set(kWorld, kLevel);
    frames = Run(Game::BootSequence::kNormalStart);
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 102);
    EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {std::string(Game::kMenuSceneName) + " single sync"});
    EXPECT_EQ(Game::LevelPlayRequest::World(), kWorld) << "only the first start chooses the level";
}

TEST_F(Boot, StartModesGoStraightToTheirScenesWithoutMarkingTheFirstRun)
{
    const std::pair<int32_t, const char*> cases[] = {{1, Game::kShowcaseSceneName}, {2, Game::kSandboxSceneName}};
    for (const auto& [mode, scene] : cases)
    {
        const int frames = Run(mode);
        EXPECT_GE(frames, 115) << "the first-start splash";
        EXPECT_LE(frames, 117);
        EXPECT_EQ(m_Scenes->loads, std::vector<std::string> {std::string(scene) + " single sync"});
    }
    EXPECT_FALSE(FirstRunWritten());
}
} // namespace GameTests
