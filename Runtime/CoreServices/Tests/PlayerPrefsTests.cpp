/*
 * Checks the typed player preferences on top of the untyped preference store: how keys are mapped,
 * which stored kinds each getter accepts, and when changes reach the disk. Each test points the
 * data folder at a new temporary directory, so no test touches real settings.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceStore.h"
#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class PlayerPrefsTests : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-playerprefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetPlayerDataFolder(m_Root);
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::string m_Root;
};

TEST_F(PlayerPrefsTests, AtSignsInKeysNameTheUnderscoreKey)
{
    // Each '@' in a key becomes '_', so "a@b" and "a_b" name the same entry and a write to one
    // replaces the other.
    EXPECT_TRUE(PlayerPrefs::SetInt(CoreString("a@b"), 3));
    EXPECT_EQ(PlayerPrefs::GetInt(CoreString("a_b"), 0), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey(CoreString("a_b")));
    PlayerPrefs::SetString(CoreString("x@@y"), CoreString("v"));
    EXPECT_EQ(PlayerPrefs::GetString(CoreString("x__y")), "v");
    EXPECT_EQ(PlayerPrefs::ToDefaultsKey(CoreString("@a@")), "_a_");
}

TEST_F(PlayerPrefsTests, EachGetterAcceptsOnlyItsOwnKind)
{
    // A getter that finds another kind returns the caller's default, so the expected columns hold
    // either the stored value or 7, 0.25 and "d".
    struct Case
    {
        const char* name;
        PreferenceValue stored;
        int32_t asInt;     // default 7
        float asFloat;     // default 0.25
        const char* asString; // default "d"
    } cases[] = {
        {"int", PreferenceValue::Integer(2), 2, 0.25f, "d"},
        {"negative", PreferenceValue::Integer(-1), -1, 0.25f, "d"},
        {"wide integer keeps its low bits", PreferenceValue::Integer(0x100000005LL), 5, 0.25f, "d"},
        {"float", PreferenceValue::Float(1.5f), 7, 1.5f, "d"},
        {"double is narrowed", PreferenceValue::Double(0.1), 7, 0.1f, "d"},
        {"text", PreferenceValue::Text("12"), 7, 0.25f, "12"},
        {"boolean code", [] { PreferenceValue v = PreferenceValue::Integer(1); v.type = 'B'; return v; }(), 7, 0.25f, "d"},
        {"short code", [] { PreferenceValue v = PreferenceValue::Integer(9); v.type = 's'; return v; }(), 9, 0.25f, "d"},
        // The news client's user-defaults values are none of the three kinds.
        {"data", PreferenceValue::Data("12"), 7, 0.25f, "d"},
        {"array", PreferenceValue::Object(PlatformValue::Array({PlatformValue::String("12")})), 7, 0.25f, "d"},
        {"dictionary",
            PreferenceValue::Object(PlatformValue::Dictionary({{PlatformValue::String("k"), PlatformValue::Int(3)}})),
            7, 0.25f, "d"},
    };
    for (const Case& c : cases)
    {
        // Written straight to the store, since the setters can't produce kinds such as arrays. The
        // names contain no '@', so the getters look under the same key.
        ASSERT_TRUE(SetPreferenceValue(c.name, c.stored)) << c.name;
        const CoreString key(c.name);
        EXPECT_EQ(PlayerPrefs::GetInt(key, 7), c.asInt) << c.name;
        EXPECT_EQ(PlayerPrefs::GetFloat(key, 0.25f), c.asFloat) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString(key, CoreString("d")), c.asString) << c.name;
        // A key exists whatever its kind, even where all three getters fall back to their
        // defaults.
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << c.name;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey(CoreString("missing")));
    EXPECT_EQ(PlayerPrefs::GetString(CoreString("missing"), CoreString()), "");
}

TEST_F(PlayerPrefsTests, WritesReachTheDiskOnlyWhenSynced)
{
    PlayerPrefs::SetFloat(CoreString("volume"), 0.5f);
    EXPECT_TRUE(PlayerPrefs::HasUnsyncedChanges());
    // The folder is new, so the file's absence shows that setting a value alone writes nothing.
    EXPECT_FALSE(std::filesystem::exists(m_Root + "/Preferences.txt"));
    PlayerPrefs::Sync();
    EXPECT_FALSE(PlayerPrefs::HasUnsyncedChanges());
    EXPECT_TRUE(std::filesystem::exists(m_Root + "/Preferences.txt"));
}
} // namespace
