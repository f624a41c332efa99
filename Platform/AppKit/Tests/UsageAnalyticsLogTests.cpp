#include "Platform/AppKit/Tests/PlayerDataFolderFixture.h"
#include "Platform/AppKit/UsageAnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
using UsageAnalytics = PlayerDataFolderFixture;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One JSON line per event, appended, in the Library folder; quotes, backslashes and control
// characters are escaped so a value cannot end its string or its line.
TEST_F(UsageAnalytics, EachEventIsOneJsonLineAppendedInTheLibraryFolder)
{
    EXPECT_EQ(GetUsageAnalyticsPath(), m_Root + "/player/Library/analytics.jsonl");
    EXPECT_TRUE(LogUsageEvent("level_complete", {{"level", "7"}}));
    EXPECT_TRUE(LogUsageEvent("odd \"name\"", {{"a\\b", "line\nbreak\ttab"}, {"second", "\xC3\xA9"}}));
    EXPECT_TRUE(LogUsageEvent("bare", {}));
    EXPECT_EQ(ReadAll(GetUsageAnalyticsPath()),
        "{\"event\":\"level_complete\",\"parameters\":{\"level\":\"7\"}}\n"
        "{\"event\":\"odd "
        "\\\"name\\\"\",\"parameters\":{\"a\\\\b\":\"line\\u000abreak\\u0009tab\",\"second\":\"\xC3\xA9\"}}\n"
        "{\"event\":\"bare\",\"parameters\":{}}\n");
}

// The log is the player's alone whatever the umask, and a link planted at its name is not followed.
TEST_F(UsageAnalytics, TheLogIsOwnerOnlyAndALinkAtItsNameIsNotFollowed)
{
    namespace fs = std::filesystem;
    const mode_t mask = umask(022);
    const bool logged = LogUsageEvent("level_complete", {{"level", "7"}});
    umask(mask);
    ASSERT_TRUE(logged);
    EXPECT_EQ(fs::status(GetUsageAnalyticsPath()).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(m_Root + "/player/Library").permissions() & fs::perms::all, fs::perms::owner_all);

    const std::string elsewhere = m_Root + "/elsewhere";
    std::ofstream(elsewhere) << "kept";
    fs::remove(GetUsageAnalyticsPath());
    fs::create_symlink(elsewhere, GetUsageAnalyticsPath());
    EXPECT_FALSE(LogUsageEvent("level_complete", {{"level", "8"}}));
    EXPECT_EQ(ReadAll(elsewhere), "kept");
}

// A sink that cannot be written is skipped: the Library path is taken by a file.
TEST_F(UsageAnalytics, AnUnwritableSinkIsSkipped)
{
    std::filesystem::create_directories(m_Root + "/player");
    std::ofstream(m_Root + "/player/Library") << "not a folder";
    EXPECT_FALSE(LogUsageEvent("level_complete", {{"level", "1"}}));
}
} // namespace
