/*
 * Runs the static getters, setters and change events of GameSettings against PlayerPrefs kept in a
 * folder that each test gets for itself. The fixture points the player data folder there and
 * undoes the process-wide state afterwards: the three event fields, the device generation and the
 * folder. Events are observed through SettingsListener objects, whose notes land in the shared
 * GameLog, so a test clears the log before each new group of expectations.
 */
#include "Game/Flow/GameSettings.h"

#include "Game/Tests/GameTestScripts.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace GameSettingsCases
{
using Game::GameSettings;
using GameTests::GameLog;
using GameTests::SettingsListener;

// Preferences in a player data folder of the test's own, so that every test starts fresh.
class Settings : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        GameLog().clear();
        // Kept so that TearDown can put back the folder that was in force before this test.
        m_SavedFolder = GetPlayerDataFolder();
        static int s_Count = 0;
        // The process id keeps parallel runs apart and the counter keeps tests of one run apart:
        // the second test of process 4120 uses "radir-game-settings-4120-2".
        m_Root = std::filesystem::temp_directory_path()
            / ("radir-game-settings-" + std::to_string(getpid()) + "-" + std::to_string(++s_Count));
        SetPlayerDataFolder(m_Root.string());
    }
    void TearDown() override
    {
        // The events are static, so a listener left subscribed would go on noting changes made by
        // later tests.
        GameSettings::OptionChoiceChanged = nullptr;
        GameSettings::MusicVolumeChanged = nullptr;
        GameSettings::EffectsVolumeChanged = nullptr;
        GameTests::SetDeviceGeneration(0);
        // The old folder is back in force before this one is deleted, so the setting never names a
        // removed folder.
        SetPlayerDataFolder(m_SavedFolder);
        std::filesystem::remove_all(m_Root);
        BindingTest::TearDown();
    }

    // Makes a delegate of type Action on a new listener. The method is looked up by name with one
    // parameter, so it must be registered in the listener's class; the tag tells listeners apart
    // in the log.
    template<class Action> static Action* Listener(int32_t tag, const char* method)
    {
        auto* listener = managed::New<SettingsListener>();
        listener->tag = tag;
        return Action::Create(listener, listener->GetClass()->FindMethod(method, 1, managed::kSearchInstanceOnly));
    }

    std::string m_SavedFolder;
    std::filesystem::path m_Root;
};

TEST_F(Settings, FreshPreferencesReadTheDefaults)
{
    EXPECT_FLOAT_EQ(GameSettings::get_MusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(GameSettings::get_EffectsVolume(), 1.0f);
    EXPECT_FALSE(GameSettings::get_SwapTouchSides());
    EXPECT_EQ(GameSettings::get_OptionChoice(), 0);
}

TEST_F(Settings, TheDeviceRuleAnswersWhileTheKeyIsAbsentAndIsNeverWritten)
{
    const struct
    {
        int32_t generation;
        int32_t graphicsLevel;
        // The rule is no plain threshold: 21 gives level 2, 22 gives level 1 and 25 gives level 2
        // again.
        bool recording;
    } cases[] = {{25, 2, true}, {21, 2, true}, {28, 2, true}, {10002, 2, true}, {22, 1, false}, {0, 1, false}};
    for (const auto& c : cases)
    {
        GameTests::SetDeviceGeneration(c.generation);
        EXPECT_EQ(GameSettings::get_GraphicsLevel(), c.graphicsLevel) << c.generation;
        EXPECT_EQ(GameSettings::get_IsRecordingEnabled(), c.recording) << c.generation;
    }
    // Checked before the setters below create the keys. Had a read stored its answer, the first
    // row's result would also have stuck for the rows after it.
    EXPECT_FALSE(RadirEngine::PlayerPrefs::HasKey(GameSettings::graphicsLevelKey)) << "a read writes nothing";
    EXPECT_FALSE(RadirEngine::PlayerPrefs::HasKey(GameSettings::recordingKey));

    GameSettings::set_IsRecordingEnabled(false);
    GameSettings::set_GraphicsLevel(7);
    // The two generations fall on opposite sides of the rule, and level 7 is an answer the rule
    // gives for neither.
    for (int32_t generation : {25, 22})
    {
        GameTests::SetDeviceGeneration(generation);
        EXPECT_FALSE(GameSettings::get_IsRecordingEnabled()) << generation;
        EXPECT_EQ(GameSettings::get_GraphicsLevel(), 7) << "stored unchanged, whatever the device";
    }
}

TEST_F(Settings, AValueStoredAsAnotherKindReadsAsTheDefault)
{
    // Each stored value would differ from the default if it were converted: 1 against 0.4, true
    // against false, 1 against 0.
    RadirEngine::PlayerPrefs::SetInt(GameSettings::musicVolumeKey, 1);
    RadirEngine::PlayerPrefs::SetFloat(GameSettings::swapTouchSidesKey, 1.0f);
    RadirEngine::PlayerPrefs::SetString(GameSettings::optionChoiceKey, managed::String::NewFromUTF8("1"));
    EXPECT_FLOAT_EQ(GameSettings::get_MusicVolume(), 0.4f);
    EXPECT_FALSE(GameSettings::get_SwapTouchSides());
    EXPECT_EQ(GameSettings::get_OptionChoice(), 0);
}

TEST_F(Settings, EveryWriteRaisesItsEventInSubscriptionOrder)
{
    using FloatChanged = GameSettings::FloatChanged;
    GameSettings::set_MusicVolume(0.7f);
    EXPECT_TRUE(GameLog().empty()) << "no subscriber, nothing raised";
    EXPECT_FLOAT_EQ(GameSettings::get_MusicVolume(), 0.7f);

    GameSettings::add_MusicVolumeChanged(Listener<FloatChanged>(1, "OnFloat"));
    GameSettings::add_MusicVolumeChanged(Listener<FloatChanged>(2, "OnFloat"));
    GameSettings::set_MusicVolume(0.25f);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"1:0.25", "2:0.25"}));

    GameLog().clear();
    // Held in a variable because the same delegate is passed to the remove call later.
    FloatChanged* effects = Listener<FloatChanged>(3, "OnFloat");
    GameSettings::add_EffectsVolumeChanged(effects);
    GameSettings::set_EffectsVolume(0.5f);
    GameSettings::set_EffectsVolume(0.5f);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"3:0.5", "3:0.5"})) << "the same value twice, raised twice";

    GameLog().clear();
    GameSettings::remove_EffectsVolumeChanged(effects);
    // Adds no line if the removal worked; the expectation below, with "4:1" alone, proves it.
    GameSettings::set_EffectsVolume(0.1f);
    GameSettings::add_OptionChoiceChanged(Listener<GameSettings::IntChanged>(4, "OnInt"));
    GameSettings::set_OptionChoice(1);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"4:1"}));
    EXPECT_EQ(GameSettings::get_OptionChoice(), 1);
}

TEST_F(Settings, BooleansAreStoredAsOneOrZero)
{
    GameSettings::set_SwapTouchSides(true);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(RadirEngine::PlayerPrefs::GetInt(GameSettings::swapTouchSidesKey, -1), 1);
    EXPECT_TRUE(GameSettings::get_SwapTouchSides());
    RadirEngine::PlayerPrefs::SetInt(GameSettings::swapTouchSidesKey, 2);
    EXPECT_FALSE(GameSettings::get_SwapTouchSides()) << "true exactly when the stored value is 1";
}
} // namespace GameSettingsCases
