#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/System/Digest.h"
#include "Runtime/CoreServices/Hashing/HexText.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/ApplicationPause.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/SettingsClassRegistration.h"
#include "Runtime/Platform/iOS/WebRequest/HardwareInfoReporter.h"
#include "Runtime/Serialization/Tests/StubWWW.h"
#include "Runtime/Serialization/WWW/WWW.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A request that records what it was asked to post and never transfers anything.
struct PostedForm
{
    std::string url;
    std::string body;
    WWWHeaders headers;
};
std::vector<PostedForm> gPostedForms;

WWW* RecordPost(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool, const Hash128&, uint32_t)
{
    gPostedForms.push_back({url, std::string(static_cast<const char*>(postData), size_t(postLength)), headers});
    StubWWW* request = new StubWWW;
    request->done = true;
    return request;
}

double gReportClock = 0.0;

class HardwareReportTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RunStartupCallbacks();
        RegisterSettingsClasses();
        Object::BuildClassRegistry();
        GetGameManagerTable().InitializeClassIDs();
        Object::RunClassInitializers();
    }

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-hwstats-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetPlayerDataFolder(m_Root + "/player");
        m_Player = static_cast<PlayerSettings*>(
            Object::CreateByClassID(PlayerSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Build = static_cast<BuildSettings*>(
            Object::CreateByClassID(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kPlayerSettingsSlot, m_Player);
        SetGameManager(kBuildSettingsSlot, m_Build);
        m_Player->submitAnalytics = true;
        WWW::SetCreator(&RecordPost);
        SetUsageReportClock([] { return gReportClock; });
        gReportClock = 1000000.0;
        gPostedForms.clear();
        SetHardwareReportSettings({"stats.example", "0123456789012345678901234567"});
        SetPauseStateWithoutNotification(kPlayerRunning);
    }

    void TearDown() override
    {
        ShutdownHardwareInfoReporter(GetHardwareInfoReporter());
        EXPECT_EQ(StubWWW::LiveCount(), 0);
        SetHardwareReportSettings({});
        SetUsageReportClock(nullptr);
        WWW::SetCreator(nullptr);
        SetPauseStateWithoutNotification(kPlayerRunning);
        SetGameManager(kPlayerSettingsSlot, nullptr);
        SetGameManager(kBuildSettingsSlot, nullptr);
        DestroyObjectNow(m_Player);
        DestroyObjectNow(m_Build);
        SetPlayerDataFolder("");
        std::filesystem::remove_all(m_Root);
    }

    std::string m_Root;
    PlayerSettings* m_Player = nullptr;
    BuildSettings* m_Build = nullptr;
};

HardwareReportValues FixtureValues()
{
    HardwareReportValues values;
    values.os = "iPhone OS 9.3/beta";
    values.cpu = "arm64";
    values.gfxName = "Apple A8 GPU";
    values.gfxVendor = "Apple";
    values.gfxVersion = "OpenGL ES 3.0";
    values.gfxDriver = "Apple A8 GPU - 95.58";
    values.gfxShader = 30;
    values.hasGfxDevice = true;
    values.gfxApi = 11;
    values.gfxTex = 7;
    values.gfxRT = 3;
    values.gfxFlags = 5;
    values.cpuCount = 2;
    values.ram = 987;
    values.vram = 256;
    values.screen = "640 x 1136";
    values.dpi = 326;
    values.flags = 0xC0000840u;
    values.uuid = "UUID-1";
    values.model = "iPhone7,2";
    values.appId = "com.example.game";
    values.build = "5.3.4p5";
    return values;
}
} // namespace

TEST(HardwareReportFormTests, FieldsInOrderWithFormEscaping)
{
    const CoreString body = BuildHardwareReportBody(FixtureValues(), "0123456789012345678901234567");
    const std::string expectedStart =
        "os=iPhone+OS+9.3%2fbeta&cpu=arm64&gfxname=Apple+A8+GPU&gfxvendor=Apple&gfxversion=OpenGL+ES+3.0"
        "&gfxdriver=Apple+A8+GPU+-+95.58&gfxshader=30&gfxapi=11&gfxtex=7&gfxrt=3&gfxflags=5&cpucount=2&cpufreq=0"
        "&ram=987&vram=256&screen=640+x+1136&dpi=326&platform=8&flags=3221227584&hash=";
    ASSERT_EQ(std::string(body).substr(0, expectedStart.size()), expectedStart);
    uint8_t digest[kMD5DigestLength];
    const std::string digestText =
        "0123456789012345678901234567UUID-1iPhone OS 9.3/betaarm64Apple A8 GPUAppleOpenGL ES 3.0";
    ComputeMD5Digest(digestText.data(), digestText.size(), digest);
    EXPECT_EQ(std::string(body).substr(expectedStart.size(), 32), BytesToHexString(digest, sizeof(digest)).c_str());
    const std::string rest = std::string(body).substr(expectedStart.size() + 32);
    EXPECT_EQ(rest, "&appId=com.example.game&uuid=UUID-1&model=iPhone7,2&radir=5.3.4p5&build=5.3.4p5");

    HardwareReportValues withProject = FixtureValues();
    withProject.projectId = "p-1";
    withProject.hasGfxDevice = false;
    const std::string second = BuildHardwareReportBody(withProject, "0123456789012345678901234567").c_str();
    EXPECT_EQ(second.find("&gfxapi="), std::string::npos);
    EXPECT_EQ(second.substr(second.size() - 14), "&projectId=p-1");
}

// The identifier file, the device model, the build text and the project id come from outside the
// report: '&' or '=' in one of them must not add or replace a field.
TEST(HardwareReportFormTests, EveryFieldIsEscaped)
{
    HardwareReportValues values = FixtureValues();
    values.uuid = "U&ram=1";
    values.model = "M&flags=0";
    values.build = "1.0 & more";
    values.projectId = "p=2&x";
    const std::string body = BuildHardwareReportBody(values, "0123456789012345678901234567").c_str();
    const std::string rest = body.substr(body.find("&appId="));
    EXPECT_EQ(rest,
        "&appId=com.example.game&uuid=U%26ram%3d1&model=M%26flags%3d0&radir=5.3.4p5&build=1.0+%26+more"
        "&projectId=p%3d2%26x");
    EXPECT_EQ(BuildUsageReportBody("p&q", "e=n", "iOS", "a", "U&lang=xx"),
        "&projectId=p%26q&lang=e%3dn&radir=5.3.4p5&os=iOS&appId=a&uuid=U%26lang%3dxx&platform=8");
}

TEST(HardwareReportFormTests, EscapingAndVersionText)
{
    EXPECT_EQ(UrlEncodeFormValue("a b/c@&;:<>=?\"'\\!#%+~\x7f\x01"),
        "a+b%2fc%40%26%3b%3a%3c%3e%3d%3f%22%27%5c%21%23%25%2b~%7f%01");
    EXPECT_EQ(StripDriverFromVersion("OpenGL ES 3.0 Apple-95.58", "Apple-95.58"), "OpenGL ES 3.0");
    EXPECT_EQ(StripDriverFromVersion("XApple", "Apple"), "XApple");
    EXPECT_EQ(StripDriverFromVersion("Apple 1", "Apple"), "Apple 1");
    EXPECT_EQ(StripDriverFromVersion("3.0", ""), "3.0");
    EXPECT_EQ(BuildUsageReportBody("", "en", "iOS 9/x", "a b", "U"),
        "&lang=en&radir=5.3.4p5&os=iOS+9%2fx&appId=a+b&uuid=U&platform=8");
}

TEST_F(HardwareReportTest, SentOncePerInstallationWithStatsDoneSetFirst)
{
    SendHardwareReport(GetHardwareInfoReporter());
    ASSERT_EQ(gPostedForms.size(), 1u);
    EXPECT_EQ(gPostedForms[0].url, "https://stats.example/HWStats.cgi");
    EXPECT_EQ(gPostedForms[0].headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(gPostedForms[0].headers.at("X-Radir-Version"), "5.3.4p5");
    EXPECT_EQ(gPostedForms[0].body.rfind("os=", 0), 0u);
    EXPECT_EQ(GetStringPreference("StatsDone"), "yes");

    SendHardwareReport(GetHardwareInfoReporter());
    EXPECT_EQ(gPostedForms.size(), 1u);
    SetStringPreference("StatsDone", "no");
    SendHardwareReport(GetHardwareInfoReporter());
    EXPECT_EQ(gPostedForms.size(), 2u);
}

TEST_F(HardwareReportTest, NothingIsSentWithoutAnalyticsOrAHost)
{
    m_Player->submitAnalytics = false;
    SendHardwareReport(GetHardwareInfoReporter());
    ChangePauseState(kPlayerPaused, true);
    gReportClock += 4000.0;
    ChangePauseState(kPlayerRunning, true);
    EXPECT_TRUE(gPostedForms.empty());

    m_Player->submitAnalytics = true;
    SetHardwareReportSettings({});
    SendHardwareReport(GetHardwareInfoReporter());
    EXPECT_TRUE(gPostedForms.empty());
    EXPECT_EQ(GetStringPreference("StatsDone"), "");
}

TEST_F(HardwareReportTest, UsageReportIsDueHalfAnHourAfterEveryPauseOrResume)
{
    SetStringPreference("StatsDone", "yes");
    SendHardwareReport(GetHardwareInfoReporter());
    ASSERT_TRUE(gPostedForms.empty());

    ChangePauseState(kPlayerPaused, true);
    gReportClock += 29 * 60;
    ChangePauseState(kPlayerRunning, true);
    EXPECT_TRUE(gPostedForms.empty());

    ChangePauseState(kPlayerPaused, true);
    gReportClock += 30 * 60;
    ChangePauseState(kPlayerRunning, true);
    ASSERT_EQ(gPostedForms.size(), 1u);
    EXPECT_EQ(gPostedForms[0].url, "https://stats.example/HWStatsUpdate.cgi");
    EXPECT_NE(gPostedForms[0].body.find("&radir=5.3.4p5&os="), std::string::npos);

    ChangePauseState(kPlayerPaused, true);
    ChangePauseState(kPlayerRunning, true);
    EXPECT_EQ(gPostedForms.size(), 1u);
}
