/*
 * Tests the creation of cache and data folders, and the yes/no preferences, against the real file
 * system. The fixture gives each test a fresh root folder, points the player data folder into it
 * and deletes it afterwards. Because it builds on ConsoleCapture, tests can also check which log
 * lines were produced through s_Lines.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
class EngineFolders : public ConsoleCapture
{
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string,
        // and m_Root can be set only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-folders-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetPlayerDataFolder(m_Root + "/player");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_Root);
        ConsoleCapture::TearDown();
    }
    std::string m_Root;
};
} // namespace

TEST_F(EngineFolders, TemporaryCacheFoldersAreNewAndUniquelyNamed)
{
    const std::string base = m_Root + "/cache-";
    const CoreString first = CreateTemporaryCacheDirectory(base, 100);
    const CoreString second = CreateTemporaryCacheDirectory(base, 100);
    // The base is used as a plain prefix, with no separator added, and 32 characters of unique
    // name follow it.
    ASSERT_EQ(first.size(), base.size() + 32);
    EXPECT_EQ(std::string_view(first).substr(0, base.size()), base);
    EXPECT_TRUE(std::filesystem::is_directory(first.c_str()));
    EXPECT_NE(first, second);
    EXPECT_TRUE(s_Lines.empty());
}

TEST_F(EngineFolders, ZeroAttemptsTouchNothing)
{
    EXPECT_EQ(CreateTemporaryCacheDirectory(m_Root + "/x", 0), "");
    EXPECT_TRUE(std::filesystem::is_empty(m_Root));
    EXPECT_TRUE(s_Lines.empty());
}

TEST_F(EngineFolders, EveryFailedAttemptIsLoggedAsAWarning)
{
    // A regular file stands where the parent folder should be, so no attempt can succeed and the
    // three tries give exactly three warnings.
    std::ofstream(m_Root + "/file") << "not a folder";
    EXPECT_EQ(CreateTemporaryCacheDirectory(m_Root + "/file/", 3), "");
    ASSERT_EQ(s_Lines.size(), 3u);
    for (const Line& line : s_Lines)
    {
        EXPECT_EQ(line.logType, kLogTypeWarning);
        // rfind with position 0 matches only at the start, so this is a prefix test; the unique
        // part of the name is left open.
        EXPECT_EQ(line.text.rfind("Failed to create temporary cache directory '" + m_Root + "/file/", 0), 0u);
    }
}

TEST_F(EngineFolders, PersistentDataFolderIsCreatedWhenMissing)
{
    const CoreString folder = GetPersistentDataFolder();
    EXPECT_EQ(folder, m_Root + "/player/Documents");
    EXPECT_TRUE(std::filesystem::is_directory(folder.c_str()));

    std::ofstream(m_Root + "/blocked") << "a file";
    // The data folder is now a regular file, so Documents cannot be created beneath it and the
    // result is an empty string.
    SetPlayerDataFolder(m_Root + "/blocked");
    EXPECT_EQ(GetPersistentDataFolder(), "");
    SetPlayerDataFolder("");
    EXPECT_EQ(GetPersistentDataFolder(), "");
}

TEST_F(EngineFolders, YesNoPreferencesAreExact)
{
    // With nothing stored yet, the caller's default comes back.
    EXPECT_TRUE(GetBoolPreference("StatsDone", true));
    EXPECT_TRUE(SetBoolPreference("StatsDone", false));
    EXPECT_FALSE(GetBoolPreference("StatsDone", true));
    EXPECT_TRUE(SetBoolPreference("StatsDone", true));
    EXPECT_TRUE(GetBoolPreference("StatsDone", false));
    EXPECT_EQ(GetStringPreference("StatsDone"), "yes");

    // The comparison is case-sensitive: "Yes" is not recognised, so the default decides, false in
    // one call and true in the other.
    SetStringPreference("StatsDone", "Yes");
    EXPECT_FALSE(GetBoolPreference("StatsDone", false));
    EXPECT_TRUE(GetBoolPreference("StatsDone", true));
    EXPECT_EQ(GetStringPreference("Missing"), "");
    EXPECT_STREQ(GetDefaultCacheFolderName(), "Shared");
}
