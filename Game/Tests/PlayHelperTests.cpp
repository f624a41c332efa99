#include "Game/Flow/GameSettings.h"
#include "Game/Play/Helpers/RecordingClient.h"
#include "Game/Play/Helpers/RecordingToggle.h"
#include "Game/Play/Helpers/SelfDeactivator.h"
#include "Game/Play/Helpers/TimedResult.h"
#include "Game/Tests/PlayLevel.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/PlayerPrefs.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace GameTests
{
namespace
{
bool s_RecordingSupported = false;
bool IsRecordingSupported()
{
    return s_RecordingSupported;
}
} // namespace

// Preferences in a player data folder of the test's own, so that every test starts fresh.
class PlayHelpers : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        m_SavedFolder = GetPlayerDataFolder();
        static int s_Count = 0;
        m_Root = std::filesystem::temp_directory_path()
            / ("radir-play-helpers-" + std::to_string(getpid()) + "-" + std::to_string(++s_Count));
        SetPlayerDataFolder(m_Root.string());
    }
    void TearDown() override
    {
        SetDeviceGeneration(0);
        SetPlayerDataFolder(m_SavedFolder);
        std::filesystem::remove_all(m_Root);
        PlayLevelTest::TearDown();
    }

    std::string m_SavedFolder;
    std::filesystem::path m_Root;
};

// Without support the toggle is off and locked, and showing it so keeps the stored preference.
TEST_F(PlayHelpers, TheRecordingToggleFollowsSupportAndThePreference)
{
    managed::InternalCalls::Replace(
        Game::RecordingClient::kIsRecordingSupportedCall, reinterpret_cast<const void*>(&IsRecordingSupported));
    const struct
    {
        bool supported;
        bool stored;
        bool on;
    } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "supported " << c.supported << ", stored " << c.stored);
        s_RecordingSupported = c.supported;
        Game::GameSettings::set_IsRecordingEnabled(c.stored);
        RadirEngine::GameObject* object = Wrapper<RadirEngine::GameObject>(Object("Recording", 0.0f, 0.0f));
        auto* toggle = object->AddComponent<RadirEngine::UI::Toggle>();
        toggle->m_IsOn = !c.on; // as the scene stored it
        auto* binding = object->AddComponent<Game::RecordingToggle>();
        binding->toggle = toggle;
        Frames(1);
        EXPECT_EQ(toggle->GetOnState(), c.on);
        EXPECT_EQ(toggle->GetInteractable(), c.supported);
        EXPECT_EQ(Game::GameSettings::get_IsRecordingEnabled(), c.stored);
        toggle->SetOnState(!c.on);
        EXPECT_EQ(Game::GameSettings::get_IsRecordingEnabled(), !c.on) << "a change is stored";
    }
    managed::InternalCalls::Replace(Game::RecordingClient::kIsRecordingSupportedCall, nullptr);
    EXPECT_FALSE(Game::RecordingClient::IsRecordingSupported()) << "no client installed: no support";
}

TEST_F(PlayHelpers, ATimedResultAgesInUnscaledTimeAndADeactivatorHidesItsObject)
{
    Radir::GameObject& object = Object("Panel", 0.0f, 0.0f);
    Game::TimedResult* result = Game::TimedResult::New(nullptr, Wrapper<RadirEngine::GameObject>(object));
    EXPECT_EQ(result->get_Second(), Wrapper<RadirEngine::GameObject>(object));
    Script<Game::SelfDeactivator>(object)->Deactivate();
    EXPECT_FALSE(object.IsActive());
    Frames(5);
    EXPECT_NEAR(result->get_Age(), 0.1f, 1e-4f);
}
} // namespace GameTests
