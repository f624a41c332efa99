#include "Platform/AppKit/Tests/PlayerDataFolderFixture.h"
#include "Platform/AppKit/UsageAnalyticsLog.h"

#include <fstream>
#include <sstream>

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

// A sink that cannot be written is skipped: the Library path is taken by a file.
TEST_F(UsageAnalytics, AnUnwritableSinkIsSkipped)
{
    std::filesystem::create_directories(m_Root + "/player");
    std::ofstream(m_Root + "/player/Library") << "not a folder";
    EXPECT_FALSE(LogUsageEvent("level_complete", {{"level", "1"}}));
}
} // namespace
