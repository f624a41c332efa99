/*
 * Runs GameService against a temporary folder per test, often with a players.txt or store.txt
 * written there first. Requests answer through callbacks that fill local variables by reference,
 * so WaitUntilIdle has to come before those variables are read or go out of scope. What must
 * survive a restart is checked by opening a second service on the same folder or by reading the
 * files directly.
 */
#include "Platform/GameService/GameService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
// mkdtemp creates the folder and overwrites the X characters in place, so the string holds the
// real path afterwards.
std::string MakeServiceFolder()
{
    std::string folder = (std::filesystem::temp_directory_path() / "radir-gameservice-XXXXXX").string();
    EXPECT_NE(mkdtemp(folder.data()), nullptr);
    return folder;
}

// GoogleTest builds a new object for each test, so each gets a folder of its own, made before the
// test body runs. Services local to the body are destroyed before TearDown deletes the folder.
class GameServiceFolder : public testing::Test
{
protected:
    void TearDown() override { std::filesystem::remove_all(m_Folder); }
    const std::string m_Folder = MakeServiceFolder();
};
} // namespace

// Three services use one folder in turn: the first writes a score, the second reads it back, and
// the third meets a line it cannot parse and must leave the file as it is.
TEST_F(GameServiceFolder, StoreIsWrittenAtomicallyAndADamagedStoreIsKept)
{
    std::filesystem::create_directories(m_Folder);
    {
        GameService service(m_Folder);
        service.SetLocalPlayer(GamePlayer {"G:1", "Me", "", false}, false);
        service.ReportScore(GameScore {"board", "", 12, 0, "", 0}, [](GameServiceError error) { EXPECT_FALSE(error); });
        service.WaitUntilIdle();
        // The temporary file must be gone once the service is idle, with only the finished store
        // left.
        EXPECT_FALSE(std::filesystem::exists(m_Folder + "/store.txt.tmp"));
    }
    {
        GameService reopened(m_Folder);
        EXPECT_EQ(reopened.GetStoreError(), "");
        GameLeaderboardQuery query;
        query.leaderboardID = "board";
        reopened.LoadScores(query,
            [](GameLeaderboardResult result, GameServiceError)
            { EXPECT_EQ(result.maxRange, 1u) << "the stored score came back"; });
        reopened.WaitUntilIdle();
    }
    FILE* file = std::fopen((m_Folder + "/store.txt").c_str(), "a");
    std::fputs("S\tboard\tG:1\tnot-a-number\t0\n", file);
    std::fclose(file);
    // Measured before the service opens the file, so a rewrite during opening would show as well
    // as one caused by the report.
    const auto sizeBefore = std::filesystem::file_size(m_Folder + "/store.txt");
    GameService damaged(m_Folder);
    EXPECT_NE(damaged.GetStoreError().find("The game service store is damaged: line 2"), std::string::npos)
        << damaged.GetStoreError();
    // Stays empty if no answer comes and becomes "(none)" on success. Neither can equal the store
    // error, so the comparison below also proves that the request was answered.
    std::string answered;
    damaged.ReportScore(GameScore {"board", "", 1, 0, "", 0},
        [&answered](GameServiceError error) { answered = error.value_or("(none)"); });
    damaged.WaitUntilIdle();
    EXPECT_EQ(answered, damaged.GetStoreError());
    EXPECT_EQ(std::filesystem::file_size(m_Folder + "/store.txt"), sizeBefore) << "the damaged store is kept";
}

// Scores and achievements are the player's: no other local user reads the store.
TEST_F(GameServiceFolder, StoreIsTheUsersAloneWhateverTheUmask)
{
    // With no umask the file gets exactly the mode the service asks for, so 0600 cannot come from
    // the environment. The umask belongs to the whole process and is put back once the service is
    // gone.
    const mode_t saved = umask(0);
    {
        GameService service(m_Folder);
        service.SetLocalPlayer(GamePlayer {"G:1", "Me", "", false}, false);
        service.ReportScore(GameScore {"board", "", 12, 0, "", 0}, [](GameServiceError error) { EXPECT_FALSE(error); });
        service.WaitUntilIdle();
    }
    umask(saved);
    struct stat info;
    ASSERT_EQ(stat((m_Folder + "/store.txt").c_str(), &info), 0);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The last field is the underage flag on the local line and the friend flag on a player line, so
// Ann is the only friend. The line without tabs must be skipped without spoiling the others.
TEST_F(GameServiceFolder, FixturesComeFromTheFolderAndRequestsFromAnyThread)
{
    FILE* file = std::fopen((m_Folder + "/players.txt").c_str(), "w");
    std::fputs("local\tG:1\tMe\tme.png\t1\nplayer\tG:2\tAnn\t\t1\nplayer\tG:3\tBob\t\t0\nbroken line\n", file);
    std::fclose(file);
    GameService service(m_Folder);
    // A right answer adds 1 and a wrong one 100. Sign-in, 20 reports and 20 friend lists make 41,
    // while one wrong answer among them would give 140 and one missing answer 40.
    std::atomic<int> answers {0};
    service.Authenticate([&](bool viewOffered, GameServiceError error) { answers += error || viewOffered ? 100 : 1; });
    service.WaitUntilIdle();
    EXPECT_EQ(service.GetLocalPlayer().alias, "Me");
    EXPECT_TRUE(service.IsUnderage());
    EXPECT_EQ(service.GetLocalPlayer().photoPath, m_Folder + "/me.png");

    std::thread other(
        [&]
        {
            for (int i = 0; i < 20; ++i)
                service.ReportScore(
                    GameScore {"board", "", i, 0, "", 0}, [&](GameServiceError error) { answers += error ? 100 : 1; });
        });
    for (int i = 0; i < 20; ++i)
        service.LoadFriends([&](std::vector<GamePlayer> friends, GameServiceError error)
            { answers += error || friends.size() != 1 ? 100 : 1; });
    // Joined before the wait, so that all 20 reports have been made by the time the service is
    // asked to become idle.
    other.join();
    service.WaitUntilIdle();
    EXPECT_EQ(answers.load(), 41);

    service.SetFailing(true);
    service.LoadPlayers({"G:3"},
        [&](std::vector<GamePlayer> players, GameServiceError error)
        { answers += error && players.empty() ? 1 : 100; });
    service.WaitUntilIdle();
    // The refused request adds 1 to the 41, provided it came with an error and no players.
    EXPECT_EQ(answers.load(), 42);
}

// Two saves under one name give ids 1 and 2. A second service on the folder must then list only
// game 2, return its bytes and find the score's context still in the store.
TEST_F(GameServiceFolder, SavedGamesAndScoreContextsOutliveTheService)
{
    GameSavedGame saved;
    {
        GameService service(m_Folder);
        service.SetLocalPlayer(GamePlayer {"me", "Me", "", false}, false);
        service.Authenticate([](bool, GameServiceError) {});
        GameScore score;
        score.leaderboardID = "board";
        score.value = 40;
        score.context = 0xABCDE;
        service.ReportScore(score, [](GameServiceError error) { EXPECT_FALSE(error); });
        // The explicit length keeps the zero byte and the b after it. Built from the literal
        // alone, the string would end after the a.
        service.SaveGameData(
            "slot", std::string("a\0b", 3), [](GameSavedGame, GameServiceError error) { EXPECT_FALSE(error); });
        // Saving again on this device replaces its game of that name.
        service.SaveGameData("slot", "second", [&](GameSavedGame game, GameServiceError) { saved = game; });
        service.WaitUntilIdle();
    }
    GameService service(m_Folder);
    service.SetLocalPlayer(GamePlayer {"me", "Me", "", false}, false);
    service.Authenticate([](bool, GameServiceError) {});
    std::vector<GameSavedGame> games;
    service.FetchSavedGames([&](std::vector<GameSavedGame> all, GameServiceError) { games = std::move(all); });
    std::string data;
    // The record comes from the first service, so this also shows that an id stays valid across a
    // restart.
    service.LoadSavedGameData(saved, [&](std::string bytes, GameServiceError) { data = std::move(bytes); });
    service.WaitUntilIdle();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].id, saved.id);
    EXPECT_EQ(games[0].name, "slot");
    EXPECT_EQ(data, "second");
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/saved-1.bin")); // the replaced game's bytes
    std::ifstream store(m_Folder + "/store.txt");
    std::string line;
    // The score is the first line of the store, ahead of the saved game, and its context is the
    // last field, in decimal: 0xABCDE is written as 703710.
    std::getline(store, line);
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), std::to_string(0xABCDE));
}

// Saved game ids come from the store: the largest leaves no room for a next one and marks the store
// damaged; the one below it reads, and a save after it is refused rather than given a wrapped id.
TEST_F(GameServiceFolder, SavedGameIdsAtTheEndOfTheRangeAreRefusedNotWrapped)
{
    auto writeStore = [this](int64_t id)
    {
        // The stream is a temporary, closed at the end of the statement, so the whole line is on
        // disk before a service opens the store.
        std::ofstream(m_Folder + "/store.txt", std::ios::trunc) << "G\t" << id << "\tslot\tOther device\t1\n";
    };
    writeStore(INT64_MAX);
    EXPECT_NE(GameService(m_Folder).GetStoreError().find("line 1"), std::string::npos);

    // The next id would now be INT64_MAX, the value at which PutSavedGameLocked refuses.
    writeStore(INT64_MAX - 1);
    GameService service(m_Folder);
    EXPECT_EQ(service.GetStoreError(), "");
    service.SetLocalPlayer(GamePlayer {"me", "Me", "", false}, false);
    service.Authenticate([](bool, GameServiceError) {});
    GameSavedGame saved;
    GameServiceError saveError;
    service.SaveGameData("slot", "bytes",
        [&](GameSavedGame game, GameServiceError error)
        {
            saved = game;
            saveError = error;
        });
    std::vector<GameSavedGame> games;
    service.FetchSavedGames([&](std::vector<GameSavedGame> all, GameServiceError) { games = std::move(all); });
    service.WaitUntilIdle();
    EXPECT_EQ(saveError.value_or(""), "The game service has no saved game id left.");
    EXPECT_EQ(saved.id, 0);
    // The planted game belongs to another device, so a save of the same name would not replace it.
    // A single entry therefore means that the refused save added nothing.
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].id, INT64_MAX - 1);
}

TEST_F(GameServiceFolder, OneKindOfRequestFailsAloneAndSavedGamesNeedASignedInPlayer)
{
    GameService service(m_Folder);
    service.SetLocalPlayer(GamePlayer {"me", "Me", "", false}, false);
    GameServiceError fetchError;
    // Posted before Authenticate on purpose: requests are answered in order, so this one still
    // finds nobody signed in.
    service.FetchSavedGames([&](std::vector<GameSavedGame>, GameServiceError error) { fetchError = error; });
    service.Authenticate([](bool, GameServiceError) {});
    service.SetRequestFailing(GameServiceRequest::kLoadFriendScores, true);
    GameServiceError friendsError;
    // Starts with a text so that a request left unanswered fails the check below instead of
    // passing for a success.
    GameServiceError everyoneError = std::string("not answered");
    GameLeaderboardQuery query;
    query.leaderboardID = "board";
    query.playerScope = 1;
    service.LoadScores(query, [&](GameLeaderboardResult, GameServiceError error) { friendsError = error; });
    query.playerScope = 0;
    service.LoadScores(query, [&](GameLeaderboardResult, GameServiceError error) { everyoneError = error; });
    service.WaitUntilIdle();
    EXPECT_EQ(fetchError, std::optional<std::string>("No player is signed in to the game service."));
    EXPECT_TRUE(friendsError.has_value());
    EXPECT_FALSE(everyoneError.has_value());
    // The friends query counts under its own kind, so of the two queries only the one for everyone
    // is counted here.
    EXPECT_EQ(service.GetRequestCount(GameServiceRequest::kLoadScores), 1);
}

namespace
{
// The local player is me, Eve is a friend and Bob is not. The ids are in lower case and the
// aliases are not, so rows that read Eve or Me show that the alias was filled in.
constexpr const char* kBoardPlayers = "local\tme\tMe\t\t0\nplayer\teve\tEve\t\t1\nplayer\tbob\tBob\t\t0\n";

// The board as LoadScores ranks it ("rank alias value" lines), the local player's rank and the
// board's title.
struct Ranking
{
    std::string rows;
    int32_t localRank = 0;
    int64_t localValue = 0;
    std::string title;
};

// Asks with the query's defaults: ranks 1 to 10, everyone, all time. It waits before returning
// because the callback writes into the local ranking. If the player has no score on the board,
// localRank stays 0.
Ranking RankBoard(GameService& service, const std::string& leaderboardID)
{
    GameLeaderboardQuery query;
    query.leaderboardID = leaderboardID;
    Ranking ranking;
    service.LoadScores(query,
        [&](GameLeaderboardResult result, GameServiceError error)
        {
            EXPECT_FALSE(error);
            for (const GameScore& score : result.scores)
                ranking.rows
                    += std::to_string(score.rank) + " " + score.playerAlias + " " + score.formattedValue + "\n";
            if (result.localPlayerScore)
            {
                ranking.localRank = result.localPlayerScore->rank;
                ranking.localValue = result.localPlayerScore->value;
            }
            ranking.title = result.title;
        });
    service.WaitUntilIdle();
    return ranking;
}

// Searching backwards from position 0 can match only at the start of a line, and each match adds
// 1. Callers end the prefix with a tab so that the player id me does not also match a longer id.
int CountStoreLines(const std::string& folder, const std::string& prefix)
{
    std::ifstream store(folder + "/store.txt");
    int count = 0;
    for (std::string line; std::getline(store, line);)
        count += line.rfind(prefix, 0) == 0;
    return count;
}

// No player is set here: the local line of players.txt supplies one, so that file has to be
// written before this is called.
std::unique_ptr<GameService> SignedIn(const std::string& folder)
{
    auto service = std::make_unique<GameService>(folder);
    service->Authenticate([](bool, GameServiceError error) { EXPECT_FALSE(error); });
    service->WaitUntilIdle();
    return service;
}
} // namespace

// Each board ranks by its own order, from the fixture's board line or the setter; the player keeps
// the one score that ranks first (of equal ones the earlier, whose context stays), and the store
// read back ranks the same. Eve and Bob hold 7300 and 7900.
TEST_F(GameServiceFolder, EachBoardsOrderDecidesWhichScoreIsKeptAndHowPlayersRank)
{
    // One row of the table: the board's setup, the scores reported in order, and what must be kept
    // and shown afterwards.
    struct Case
    {
        const char* name;
        const char* boardLine; // after "board\tt\t"
        std::optional<GameLeaderboardOrder> setter;
        std::vector<int64_t> reports;
        int64_t kept;
        uint64_t keptContext; // the report's place, from 1
        const char* rows;
        int32_t localRank;
        const char* title;
        // Last and with a default value, so that rows which do not need it can leave it out.
        std::optional<GameLeaderboardOrder> defaultOrder = std::nullopt;
    };
    // In the third row 7500 replaces 7580, and 7560 is then dropped as slower. The kept score is
    // the second report, context 2, and it ranks 2 between Eve's 7300 and Bob's 7900. The same
    // reports without an order field keep 7580, the first, with context 1. A line with an unknown
    // order also loses its title, hence the empty one.
    const Case cases[] = {
        {"no order field", "Times", std::nullopt, {7580, 7500, 7560}, 7580, 1, "1 Bob 7900\n2 Me 7580\n3 Eve 7300\n", 2,
            "Times"},
        {"higher-first", "Times\thigher-first", std::nullopt, {7500, 7580}, 7580, 2,
            "1 Bob 7900\n2 Me 7580\n3 Eve 7300\n", 2, "Times"},
        {"lower-first", "Times\tlower-first", std::nullopt, {7580, 7500, 7560}, 7500, 2,
            "1 Eve 7300\n2 Me 7500\n3 Bob 7900\n", 2, "Times"},
        {"lower-first, fastest of all", "Times\tlower-first", std::nullopt, {7200, 8000}, 7200, 1,
            "1 Me 7200\n2 Eve 7300\n3 Bob 7900\n", 1, "Times"},
        {"lower-first, equal times", "Times\tlower-first", std::nullopt, {7500, 7500}, 7500, 1,
            "1 Eve 7300\n2 Me 7500\n3 Bob 7900\n", 2, "Times"},
        {"lower-first from the setter", "Times", GameLeaderboardOrder::kLowerFirst, {7580, 7500}, 7500, 2,
            "1 Eve 7300\n2 Me 7500\n3 Bob 7900\n", 2, "Times"},
        {"unknown order: the line is skipped", "Times\tfastest", std::nullopt, {7500, 7580}, 7580, 2,
            "1 Bob 7900\n2 Me 7580\n3 Eve 7300\n", 2, ""},
        {"no order field, lower-first by default", "Times", std::nullopt, {7580, 7500, 7560}, 7500, 2,
            "1 Eve 7300\n2 Me 7500\n3 Bob 7900\n", 2, "Times", GameLeaderboardOrder::kLowerFirst},
        {"the board's own order over the default", "Times\thigher-first", std::nullopt, {7500, 7580}, 7580, 2,
            "1 Bob 7900\n2 Me 7580\n3 Eve 7300\n", 2, "Times", GameLeaderboardOrder::kLowerFirst},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The row's index in the table, taken from its address, names the folder. This needs the
        // loop variable to be a reference, as a copy would lie outside the array.
        const std::string folder = m_Folder + "/" + std::to_string(&test - cases);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/players.txt") << kBoardPlayers << "board\tt\t" << test.boardLine << "\n";
        // These lines end at the date, without a context field, and must still be read.
        std::ofstream(folder + "/store.txt") << "S\tt\teve\t7300\t1\nS\tt\tbob\t7900\t1\n";
        // The first round reports the scores. The second opens the same folder and reports
        // nothing, so its ranking rests on what was stored.
        for (int reopened = 0; reopened < 2; ++reopened)
        {
            std::unique_ptr<GameService> service = SignedIn(folder);
            // Both orders are set before the first report, because the order in force then decides
            // which score is kept. The second round sets them again on its new service.
            if (test.defaultOrder)
                service->SetDefaultLeaderboardOrder(*test.defaultOrder);
            if (test.setter)
                service->SetLeaderboardOrder("t", *test.setter);
            for (size_t i = 0; reopened == 0 && i < test.reports.size(); ++i)
            {
                // The player id stays empty. The checks on the store expect the score under me,
                // the signed-in player.
                GameScore score;
                score.leaderboardID = "t";
                score.value = test.reports[i];
                score.context = i + 1;
                service->ReportScore(score, [](GameServiceError error) { EXPECT_FALSE(error); });
            }
            service->WaitUntilIdle();
            const Ranking ranking = RankBoard(*service, "t");
            EXPECT_EQ(ranking.rows, test.rows) << (reopened ? "read back" : "as reported");
            EXPECT_EQ(ranking.localRank, test.localRank);
            EXPECT_EQ(ranking.localValue, test.kept);
            EXPECT_EQ(ranking.title, test.title);
        }
        EXPECT_EQ(CountStoreLines(folder, "S\tt\tme\t"), 1) << "one score kept";
        std::ifstream store(folder + "/store.txt");
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        std::string text((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("S\tt\tme\t" + std::to_string(test.kept) + "\t"), std::string::npos) << text;
        // The search starts at the player's own line, so an earlier line that ends in the same
        // number cannot match.
        EXPECT_NE(text.find("\t" + std::to_string(test.keptContext) + "\n", text.find("S\tt\tme\t")), std::string::npos)
            << text;
    }
}

// A store written when every report was kept holds several scores of the player: a lower-first
// board ranks the fastest of them, a slower report leaves them as they are, a faster one replaces
// them all. Another board keeps its own order.
TEST_F(GameServiceFolder, AStoreOfEveryReportRanksByTheBoardsOrderUntilABetterScoreReplacesIt)
{
    std::ofstream(m_Folder + "/players.txt") << kBoardPlayers << "board\tt\tTimes\tlower-first\n";
    // Three scores of me on the board t and two on points, which has no board line in players.txt
    // and so ranks the higher one first.
    std::ofstream(m_Folder + "/store.txt") << "S\tt\tme\t7580\t1\nS\tt\tme\t7500\t2\nS\tt\tme\t7560\t3\n"
                                              "S\tt\teve\t7300\t1\nS\tpoints\tme\t10\t1\nS\tpoints\tme\t30\t2\n";
    std::unique_ptr<GameService> service = SignedIn(m_Folder);
    // The player's three scores give a single row, the fastest of them.
    EXPECT_EQ(RankBoard(*service, "t").rows, "1 Eve 7300\n2 Me 7500\n");
    EXPECT_EQ(RankBoard(*service, "points").rows, "1 Me 30\n");

    // 7520 beats two of the stored times but not the best, 7500. Only the best counts, so all
    // three lines stay.
    service->ReportScore(GameScore {"t", "", 7520, 0, "", 0}, [](GameServiceError error) { EXPECT_FALSE(error); });
    service->WaitUntilIdle();
    EXPECT_EQ(CountStoreLines(m_Folder, "S\tt\tme\t"), 3) << "a slower time changes nothing";
    EXPECT_EQ(RankBoard(*service, "t").localValue, 7500);

    // 7400 beats the best, so one line takes the place of all three. It still ranks 2, behind
    // Eve's 7300.
    service->ReportScore(GameScore {"t", "", 7400, 0, "", 0}, [](GameServiceError error) { EXPECT_FALSE(error); });
    service->WaitUntilIdle();
    EXPECT_EQ(CountStoreLines(m_Folder, "S\tt\tme\t"), 1);
    EXPECT_EQ(CountStoreLines(m_Folder, "S\tpoints\tme\t"), 2) << "another board's scores stay";
    EXPECT_EQ(RankBoard(*service, "t").rows, "1 Eve 7300\n2 Me 7400\n");
}
