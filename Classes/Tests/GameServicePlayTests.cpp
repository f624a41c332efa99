#include "Classes/Tests/GameRunChecks.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Game/Flow/Results/ResultsServices.h"
#include "Game/Flow/Screens/MenuServices.h"
#include "Platform/AppKit/CloudKeyValueStore.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/AppKit/UsageAnalyticsLog.h"
#include "Platform/GameService/GameService.h"
#include "Platform/Recording/RecordingClient.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterState.h"
#include "Runtime/Player/PlayerStartup.h"

#include <filesystem>
#include <regex>

// The game's service slots as the player fills them: what a screen asks of the game service, the
// news client, the analytics and the recorder reaches the device's clients, and the cloud copy of
// another device's progress reaches the save.
namespace
{
int EndServicePlayer(int status)
{
    ShutdownPlayer(true);
    StopRuntime();
    return status;
}

// The host's start-up, then each slot from the caller's side: the level list's leaderboard
// button, the settings screen's more games, the results screen's event, metadata and replay.
int CheckTheInstalledClients(const std::string& bundle)
{
    setenv("XDG_DATA_HOME", (bundle + "/saves").c_str(), 1);
    StartEngineThroughTheHost(bundle);
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return EndServicePlayer(2);
    Game::GetGameServiceViews().ShowLeaderboard("radir.board.1_1");
    const GameService::ShownView shown = service->GetShownView();
    if (shown.viewState != 0 || shown.leaderboardID != "radir.board.1_1")
        return EndServicePlayer(3);

    // The news client presents its more-games page (the default only counts the request).
    const size_t presented = GetViewPresentations().size();
    Game::FNBridgeShowMoreGames();
    if (GetViewPresentations().size() != presented + 1 || Game::GetNewsClient().MoreGamesRequests() != 0)
        return EndServicePlayer(4);

    Game::GetUsageAnalytics().LogEvent("level_complete", {{"level", "1"}});
    if (ReadWholeFile(GetUsageAnalyticsPath()).find("\"level_complete\"") == std::string::npos)
        return EndServicePlayer(5);

    RecordingClient::Reset({});
    RecordingClient::StartRecording();
    RecordingClient::StopRecording();
    Game::GameplayRecording& recording = Game::GetGameplayRecording();
    if (!recording.HasRecording())
        return EndServicePlayer(6);
    recording.SetMetadata("level", 1.0);
    recording.SetMetadata("level_name", "L0_1");
    recording.PlayLastRecording();
    const std::map<std::string, std::string> metadata {{"level", "1"}, {"level_name", "L0_1"}};
    if (RecordingClient::LastRecordingMetadata() != metadata
        || RecordingClient::Log() != std::vector<std::string> {"play last recording"})
        return EndServicePlayer(7);
    return EndServicePlayer(0);
}

// The closing summary's record, "-" when the run noted none.
std::string SummaryRecord(const std::string& output)
{
    static const std::regex field("RadirPlayer: level 0:1: .*\\brecord ([^,\\n]+)");
    std::smatch match;
    return std::regex_search(output, match, field) ? std::string(match[1]) : std::string("-");
}

class GameServicePlay : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        SampleDataOptions options;
        options.landscape = true;
        options.gameStart = true;
        BuildData(options);
    }

    // The player with its preferences and saves in `saves` (a device of its own).
    ChildResult PlayOn(const std::string& saves, std::vector<std::string> arguments)
    {
        return RunPlay(std::move(arguments), {"XDG_DATA_HOME=" + saves}, true);
    }

    static std::string Touches(const char* name) { return std::string(RADIR_LEVEL_TOUCHES_DIR) + "/" + name; }
};
} // namespace

TEST(HostGameServices, TheScreensCallsReachTheDevicesClientsThatTheHostInstalls)
{
    const ChildResult run = RunOnSampleBundle(&CheckTheInstalledClients);
    EXPECT_EQ(run.exitCode, 0) << "2 no game service, 3 no leaderboard view, 4 no more-games page, "
                                  "5 no analytics line, 6-7 no recording client\n"
                               << run.output;
}

// Device A finishes level 0:1, then faster on the challenge script (7.50 s); its save stands in
// for the cloud copy of device B, which has never played. B's start takes the copy in, so B plays
// the challenge that only a record holding goals A and B opens, and its results screen logs its
// analytics event.
TEST_F(GameServicePlay, AnotherDevicesProgressFromTheCloudReachesTheSave)
{
    const std::string deviceA = m_Bundle + "/device-a";
    const std::string deviceB = m_Bundle + "/device-b";
    // The challenge script plays on a record that holds goals A and B: the finish script's.
    const ChildResult first = PlayOn(deviceA,
        {"--level", "0:1", "--frames", "700", "--seed", "7", "--touches", Touches("level-finish-touches.txt")});
    ASSERT_NE(SummaryRecord(first.output).find("completed best 7.580"), std::string::npos) << first.output;
    const ChildResult faster = PlayOn(deviceA,
        {"--level", "0:1", "--frames", "700", "--seed", "7", "--touches", Touches("Levels/Level1_1-challenge.txt")});
    ASSERT_NE(SummaryRecord(faster.output).find("completed best 7.500"), std::string::npos) << faster.output;
    const std::string progress = ReadWholeFile(deviceA + "/Radir/Documents/progress.dat");
    ASSERT_FALSE(progress.empty());
    {
        std::filesystem::create_directories(deviceB + "/Radir/Library");
        CloudKeyValueStore cloud(deviceB + "/Radir/Library/CloudKeyValueStore.txt");
        ASSERT_TRUE(cloud.SetData("ProgressSaveData", progress));
        ASSERT_TRUE(cloud.Synchronize());
    }

    const ChildResult start = PlayOn(deviceB, {"--frames", "60"});
    EXPECT_EQ(start.exitCode, 0) << start.output;
    // The challenge runs on the adopted record only: on B's own empty one it dies at the seam.
    const ChildResult challenge = PlayOn(deviceB,
        {"--level", "0:1", "--frames", "700", "--seed", "7", "--touches", Touches("Levels/Level1_1-challenge.txt")});
    EXPECT_EQ(challenge.exitCode, 0) << challenge.output;
    EXPECT_NE(SummaryRecord(challenge.output).find("completed best 7.500 s goals ABC"), std::string::npos)
        << "the cloud's record is B's\n"
        << start.output << challenge.output;
    EXPECT_NE(ReadWholeFile(deviceB + "/Radir/Library/analytics.jsonl").find("\"level_complete\""), std::string::npos);
}
