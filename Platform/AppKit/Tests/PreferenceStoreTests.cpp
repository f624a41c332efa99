#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
class PreferenceStore : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/radir-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        SetPlayerDataFolder(m_Root + "/player");
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::string m_Root;
};
} // namespace

TEST_F(PreferenceStore, ValuesSurviveAReloadFromTheFile)
{
    EXPECT_EQ(GetPreferenceText("StatsDone", "none"), "none");
    // Keys and values with every character the file format escapes.
    const std::string key = "a=b\\c";
    const std::string value = "line one\nline two\r=\\end";
    ASSERT_TRUE(SetPreferenceText(key, value));
    ASSERT_TRUE(SetPreferenceText("StatsDone", "yes"));
    ASSERT_TRUE(std::filesystem::is_regular_file(m_Root + "/player/Preferences.txt"));

    // Pointing at another folder and back forces a fresh read of the file.
    SetPlayerDataFolder(m_Root + "/elsewhere");
    EXPECT_EQ(GetPreferenceText("StatsDone", ""), "");
    SetPlayerDataFolder(m_Root + "/player");
    EXPECT_EQ(GetPreferenceText(key, ""), value);
    EXPECT_EQ(GetPreferenceText("StatsDone", ""), "yes");
}

TEST_F(PreferenceStore, DamagedLinesAreSkipped)
{
    std::filesystem::create_directories(m_Root + "/player");
    {
        std::ofstream file(m_Root + "/player/Preferences.txt", std::ios::binary);
        file << "no separator here\n\\\nkey=value\ntrailing\\\n";
        file.write("\0=x\n", 4);
    }
    EXPECT_EQ(GetPreferenceText("key", ""), "value");
    EXPECT_EQ(GetPreferenceText("no separator here", "missing"), "missing");
    EXPECT_EQ(GetPreferenceText(std::string(1, '\0'), ""), "x");
}

TEST_F(PreferenceStore, UnwritableFolderKeepsTheValueForThisRun)
{
    std::ofstream(m_Root + "/blocker") << "a file where the folder should be";
    SetPlayerDataFolder(m_Root + "/blocker/player");
    EXPECT_FALSE(SetPreferenceText("k", "v"));
    EXPECT_EQ(GetPreferenceText("k", ""), "v");
}

TEST(PlayerDataFolder, DocumentsLiveInsideThePlayerDataFolder)
{
    SetPlayerDataFolder("/data/player/");
    EXPECT_EQ(GetPlayerDataFolder(), "/data/player");
    EXPECT_EQ(GetDocumentsFolder(), "/data/player/Documents");
    SetPlayerDataFolder("");
    EXPECT_EQ(GetDocumentsFolder(), "");
}
