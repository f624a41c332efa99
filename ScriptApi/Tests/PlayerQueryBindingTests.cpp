/*
 * Calls the natives behind several player queries, found by their script names, and compares the
 * answers with engine state that the tests set up. The fixture points the player data folder at a
 * scratch directory and puts the former one back. Settings, hooks and device capabilities are
 * global, so a test that changes them restores or clears them before it ends.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "ScriptApi/Tests/BindingTestSupport.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace PlayerQueryBindingCases
{
// A global, because the hook that reads it is a lambda without captures.
bool gDeviceShowsSRGB = false;

class PlayerQueryBindings : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        m_SavedFolder = GetPlayerDataFolder();
        // The process id keeps test programs running at the same time out of each other's folder.
        m_Root = std::filesystem::temp_directory_path() / ("radir-player-query-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Root);
    }

    void TearDown() override
    {
        SetPlayerDataFolder(m_SavedFolder);
        // With an error code the removal does not throw, so the base TearDown is still reached if
        // it fails.
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
        BindingTest::TearDown();
    }

    std::string m_SavedFolder;
    std::filesystem::path m_Root;
};

TEST_F(PlayerQueryBindings, PersistentDataPathIsTheDocumentsFolderMadeOnDemand)
{
    auto path = Native<ScriptingStringPtr (*)()>("RadirEngine.Application::get_persistentDataPath");
    SetPlayerDataFolder(m_Root.string());
    const std::string expected = (m_Root / "Documents").string();
    EXPECT_EQ(ScriptingStringToUTF8(path()), expected);
    // Nothing here made the folder, so its existence is the work of the query.
    EXPECT_TRUE(std::filesystem::is_directory(expected));

    // A player folder that is a file leaves no usable folder: an empty text, not an error.
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the file exists before
    // the query runs.
    std::ofstream(m_Root) << "a file";
    EXPECT_EQ(ScriptingStringToUTF8(path()), "");
}

TEST_F(PlayerQueryBindings, AntiAliasingIsNoneBeforeTheQualitySettingsExist)
{
    auto antiAliasing = Native<int32_t (*)()>("RadirEngine.QualitySettings::get_antiAliasing");
    // The expected 0 holds just while no settings object is registered, so the test stops if there
    // is one.
    ASSERT_EQ(GetGameManager(kQualitySettingsSlot), nullptr);
    EXPECT_EQ(antiAliasing(), 0);
}

TEST_F(PlayerQueryBindings, ActiveColorSpaceIsLinearOnlyWhereTheDeviceShowsIt)
{
    auto colorSpace = Native<int32_t (*)()>("RadirEngine.QualitySettings::get_activeColorSpace");
    ASSERT_EQ(GetGameManager(kPlayerSettingsSlot), nullptr);
    EXPECT_EQ(colorSpace(), 0) << "gamma before the settings exist";

    auto* settings = static_cast<PlayerSettings*>(
        Object::CreateByClassID(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kPlayerSettingsSlot, settings);
    PlayerSettingsGraphicsHooks hooks;
    hooks.supportsSRGB = [] { return gDeviceShowsSRGB; };
    SetPlayerSettingsGraphicsHooks(hooks);
    // The settings ask for linear, which alone is not enough: the answer stays 0 while the device
    // lacks sRGB and becomes 1 once it has it.
    settings->m_ActiveColorSpace = 1;

    struct Case
    {
        bool sRGB;
        int32_t expected;
    };
    for (const Case& c : {Case {false, 0}, Case {true, 1}})
    {
        gDeviceShowsSRGB = c.sRGB;
        EXPECT_EQ(colorSpace(), c.expected) << "sRGB " << c.sRGB;
    }

    SetPlayerSettingsGraphicsHooks(PlayerSettingsGraphicsHooks {});
    // The slot is emptied before the object is destroyed, so that it does not point to a dead one.
    SetGameManager(kPlayerSettingsSlot, nullptr);
    DestroyObjectNow(settings);
}

TEST_F(PlayerQueryBindings, NpotSupportIsTheDeviceCapability)
{
    auto npot = Native<int32_t (*)()>("RadirEngine.SystemInfo::get_npotSupport");
    // The capabilities are shared by the whole program, so the device's own value is put back
    // after the three levels.
    const int32_t saved = GetGraphicsCaps().npotSupport;
    for (int32_t level : {0, 1, 2})
    {
        GetGraphicsCaps().npotSupport = level;
        EXPECT_EQ(npot(), level);
    }
    GetGraphicsCaps().npotSupport = saved;
}
} // namespace PlayerQueryBindingCases
