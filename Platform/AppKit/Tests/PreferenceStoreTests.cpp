#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

    std::string File() const { return m_Root + "/player/Preferences.txt"; }

    // Points elsewhere and back, which forces a fresh read of the file.
    void Reload()
    {
        SetPlayerDataFolder(m_Root + "/elsewhere");
        PreferenceValue none;
        GetPreferenceValue("", none);
        SetPlayerDataFolder(m_Root + "/player");
    }

    std::string m_Root;
};

TEST_F(PreferenceStore, TypedValuesSurviveASyncAndAReload)
{
    // Keys and texts with every character the file format escapes.
    const std::string key = "a=b\\c";
    const std::string text = "line one\nline two\r=\\end";
    SetPreferenceValue(key, PreferenceValue::Text(text));
    SetPreferenceValue("int", PreferenceValue::Integer(-5000000000LL));
    SetPreferenceValue("float", PreferenceValue::Float(0.1f));
    SetPreferenceValue("double", PreferenceValue::Double(0.1));
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written before a sync";
    EXPECT_TRUE(HasUnsynchronizedPreferences());
    ASSERT_TRUE(SynchronizePreferences());
    EXPECT_FALSE(HasUnsynchronizedPreferences());
    EXPECT_FALSE(std::filesystem::exists(File() + ".tmp"));

    Reload();
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue(key, value));
    EXPECT_EQ(value.type, '@');
    EXPECT_EQ(value.text, text);
    ASSERT_TRUE(GetPreferenceValue("int", value));
    EXPECT_EQ(value.type, 'q');
    EXPECT_EQ(value.integer, -5000000000LL);
    ASSERT_TRUE(GetPreferenceValue("float", value));
    EXPECT_EQ(value.type, 'f');
    EXPECT_EQ(float(value.real), 0.1f);
    ASSERT_TRUE(GetPreferenceValue("double", value));
    EXPECT_EQ(value.type, 'd');
    EXPECT_EQ(value.real, 0.1);
    EXPECT_FALSE(GetPreferenceValue("missing", value));

    // A new type under a key replaces the old value.
    SetPreferenceValue("int", PreferenceValue::Text("now text"));
    ASSERT_TRUE(GetPreferenceValue("int", value));
    EXPECT_EQ(value.type, '@');
}

TEST_F(PreferenceStore, DamagedFileReadsAsEmptyWithOneWarningAndIsReplacedByTheNextWrite)
{
    const char* damaged[] = {
        "no header\n",
        "RadirPreferences 1\nq key=12x\n",
        "RadirPreferences 1\nq key=12", // cut before its line feed
        "RadirPreferences 1\n@ key=dangling\\",
        "RadirPreferences 1\n@ no separator\n",
        "RadirPreferences 1\n% key=1\n",
    };
    for (const char* contents : damaged)
    {
        std::filesystem::create_directories(m_Root + "/player");
        std::ofstream(File(), std::ios::binary) << contents;
        Reload();

        char logPattern[] = "/tmp/radir-prefs-log-XXXXXX";
        const int logFile = mkstemp(logPattern);
        fflush(stderr);
        const int savedError = dup(STDERR_FILENO);
        dup2(logFile, STDERR_FILENO);
        PreferenceValue value;
        const bool found = GetPreferenceValue("key", value);
        GetPreferenceValue("other", value);
        fflush(stderr);
        dup2(savedError, STDERR_FILENO);
        close(savedError);
        std::ifstream log(logPattern);
        std::stringstream logged;
        logged << log.rdbuf();
        close(logFile);
        std::remove(logPattern);

        EXPECT_FALSE(found) << contents;
        EXPECT_EQ(logged.str(), "Preferences file '" + File() + "' is damaged; starting with no preferences.\n")
            << contents;

        SetPreferenceValue("fresh", PreferenceValue::Integer(1));
        ASSERT_TRUE(SynchronizePreferences());
        Reload();
        EXPECT_TRUE(GetPreferenceValue("fresh", value)) << contents;
        EXPECT_FALSE(GetPreferenceValue("key", value)) << contents;
        std::filesystem::remove(File());
    }
}

TEST_F(PreferenceStore, UnwritableFolderKeepsTheValueForThisRun)
{
    std::ofstream(m_Root + "/blocker") << "a file where the folder should be";
    SetPlayerDataFolder(m_Root + "/blocker/player");
    SetPreferenceValue("k", PreferenceValue::Text("v"));
    EXPECT_FALSE(SynchronizePreferences());
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue("k", value));
    EXPECT_EQ(value.text, "v");
    EXPECT_TRUE(HasUnsynchronizedPreferences()) << "still waits to be written";
}

TEST(PlayerDataFolder, FoldersLiveInsideThePlayerDataFolder)
{
    SetPlayerDataFolder("/data/player/");
    EXPECT_EQ(GetPlayerDataFolder(), "/data/player");
    EXPECT_EQ(GetDocumentsPath(), "/data/player/Documents");
    EXPECT_EQ(GetLibraryPath(), "/data/player/Library");
    EXPECT_EQ(GetCachesPath(), "/data/player/Library/Caches");
    SetPlayerDataFolder("");
    EXPECT_EQ(GetDocumentsPath(), "");
}
} // namespace
