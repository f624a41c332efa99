#include "Game/Flow/Progress/BinarySave.h"
#include "Game/Flow/Progress/GameServiceClient.h"
#include "Game/Flow/Results/ResultsServices.h"
#include "Game/Flow/Screens/LeaderboardScoreCache.h"
#include "Game/Services/Kit/CachedLeaderboardSource.h"
#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Services/Kit/LeaderboardScoresCache.h"
#include "Game/Services/News/TitleScreenServices.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Controls/Button.h"

#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

using Game::Kit::GameCenterCache;
using Game::Kit::GameCenterManager;
using Game::Kit::LeaderboardResultCallback;
using Game::Kit::LeaderboardScoresCache;
using Game::Kit::LeaderboardScoresCallback;
using GameTests::GameLog;
using GameTests::PlayListener;

namespace
{
// The cache's pending scores reach disk: each test process keeps them in a folder of its own, as
// tests running side by side would otherwise read each other's.
class GameCenterScripts : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_SavedFolder = GetPlayerDataFolder();
        m_Root = std::filesystem::temp_directory_path() / ("radir-gamecenter-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Root);
        SetPlayerDataFolder(m_Root.string());
    }
    void TearDown() override
    {
        SetPlayerDataFolder(m_SavedFolder);
        std::filesystem::remove_all(m_Root);
        GameTest::TearDown();
    }

    std::string m_SavedFolder;
    std::filesystem::path m_Root;
};

managed::String* S(const std::string& text)
{
    return managed::String::NewFromUTF8(text);
}

std::map<std::string, int32_t> Pending(GameCenterCache* cache)
{
    std::map<std::string, int32_t> scores;
    if (cache != nullptr && cache->get_PendingScores() != nullptr)
        cache->get_PendingScores()->ForEach([&](managed::String* id, int32_t score) { scores[id->ToUTF8()] = score; });
    return scores;
}

LeaderboardScoresCallback* Callback(const char* tag)
{
    return PlayListener::Handler<LeaderboardScoresCallback>(tag, "OnScores", 4);
}

std::string Failed(const std::string& board, int32_t score)
{
    return R"({"leaderboardID": ")" + board + R"(", "score": )" + std::to_string(score) + R"(, "error": 1})";
}

LeaderboardResultCallback* Result(const char* tag)
{
    return PlayListener::Handler<LeaderboardResultCallback>(tag, "OnResult", 3);
}

constexpr const char* kOneRow = R"({"error": 0, "leaderboardID": "lvl", "globalScores": [{"playerDisplayName": "A",
    "score": 1, "formattedScore": "1", "isLocalPlayer": 0, "rank": 1}], "friendScores": []})";
} // namespace

// The title screen's game-service button needs the manager, which the next test but one ends.
TEST_F(GameCenterScripts, TitleScreenButtonFollowsSignInAtOnce)
{
    GameCenterManager* manager = GameCenterManager::get_Instance();
    ASSERT_NE(manager, nullptr);
    manager->isAuthenticated = false;
    RadirEngine::GameObject* holder = NewGameObject("Title");
    holder->SetActive(false);
    auto* screen = holder->AddComponent<Game::TitleScreenServices>();
    screen->gameCenterButton = NewGameObject("Game service")->AddComponent<RadirEngine::UI::Button>();
    holder->SetActive(true);
    m_Frames->Frame();
    EXPECT_FALSE(screen->gameCenterButton->GetInteractable());

    manager->LocalPlayerAuthenticatedHandler(managed::String::NewFromUTF8(""));
    EXPECT_TRUE(screen->gameCenterButton->GetInteractable()) << "no frame needed";
    manager->LocalPlayerNotAuthenticatedHandler(managed::String::NewFromUTF8(""));
    EXPECT_FALSE(screen->gameCenterButton->GetInteractable());
}

// Runs before the manager's own test, which ends both types for the process: both stay here.
TEST_F(GameCenterScripts, CacheAnswersFreshResultsAndQueriesStaleOrReportedOnes)
{
    GameCenterManager* manager = GameCenterManager::get_Instance();
    ASSERT_NE(manager, nullptr);
    LeaderboardScoresCache* cache = LeaderboardScoresCache::get_Instance();
    m_Frames->Frame();
    GameLog().clear();
    managed::String* board = S("lvl");

    // Signed out: an error at once, no result.
    cache->Fetch(board, false, Result("out"));
    EXPECT_EQ(GameLog(), std::vector<std::string> {"out:1 lvl none"});

    // Signed in: the query's answer is stored and passed on.
    GameLog().clear();
    manager->isAuthenticated = true;
    cache->Fetch(board, false, Result("query"));
    EXPECT_TRUE(GameLog().empty());
    manager->Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(S(kOneRow));
    EXPECT_EQ(GameLog(), std::vector<std::string> {"query:0 lvl 1"});
    m_Frames->Frame(); // the kit's own answer finds no callback left
    Game::TimedResult* stored = nullptr;
    ASSERT_TRUE(cache->results->TryGetValue(board, stored));

    // 299 s old: from the cache, even signed out; 301 s: a new query.
    GameLog().clear();
    manager->isAuthenticated = false;
    stored->createdAt -= 299.0f;
    cache->Fetch(board, false, Result("fresh"));
    cache->Fetch(board, true, Result("fresh-only"));
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"fresh:0 lvl 1", "fresh-only:0 lvl 1"}));
    GameLog().clear();
    stored->createdAt -= 2.0f;
    cache->Fetch(board, true, Result("stale-only"));
    EXPECT_TRUE(GameLog().empty());
    manager->isAuthenticated = true;
    cache->Fetch(board, false, Result("stale"));
    EXPECT_TRUE(GameLog().empty());
    manager->Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(S(kOneRow));
    EXPECT_EQ(GameLog(), std::vector<std::string> {"stale:0 lvl 1"});
    m_Frames->Frame();

    // Right after a score report the result is dropped: the next request queries.
    GameLog().clear();
    cache->ReportScore(board, 42);
    cache->Fetch(board, false, Result("reported"));
    EXPECT_TRUE(GameLog().empty());
    // A failed query is passed on but not stored.
    manager->Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(S(R"({"error": 1, "leaderboardID": "lvl"})"));
    EXPECT_EQ(GameLog(), std::vector<std::string> {"reported:1 lvl 0"});
    ASSERT_TRUE(cache->results->TryGetValue(board, stored));
    EXPECT_EQ(stored, nullptr);
    m_Frames->Frame();

    // The level's leaderboard screens read through the cache; the game's score reports drop it.
    std::vector<std::string> loads;
    auto load = [&]
    {
        Game::GetLeaderboardSource().Load("lvl",
            [&](Game::LeaderboardLists lists)
            {
                loads.push_back(lists ? std::to_string(lists->first.size()) + " "
                            + std::string(lists->first[0].name.begin(), lists->first[0].name.end()) + " "
                            + std::to_string(lists->first[0].rank) + " " + std::to_string(lists->second.size())
                                      : "failed");
            });
    };
    load();
    EXPECT_TRUE(loads.empty());
    manager->Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(S(kOneRow));
    m_Frames->Frame();
    load();
    EXPECT_EQ(loads, (std::vector<std::string> {"1 A 1 0", "1 A 1 0"}));
    Game::GetGameServiceClient().ReportScore("lvl", 7);
    load();
    EXPECT_EQ(loads.size(), 2u);
    // A load still waiting when the manager goes is answered as a failure.
    Game::Kit::CachedLeaderboardSource::Uninstall();
    EXPECT_EQ(loads.back(), "failed");
    Game::Kit::CachedLeaderboardSource::Install();
    m_Frames->Frame();
    EXPECT_EQ(loads.size(), 3u);

    // The level list's panels read the same results: a fresh one at once, cache-only too; a
    // cache-only ask without one is never answered, not even as a failure when the manager goes.
    std::vector<std::string> shows;
    auto show = [&](bool cacheOnly)
    {
        Game::GetLeaderboardScoreCache().LoadScores("lvl", cacheOnly,
            [&](bool failed, const std::string& id, const Game::LevelScores* scores)
            {
                shows.push_back(failed || scores == nullptr
                        ? "failed"
                        : id + " " + std::to_string(scores->top.size()) + " " + std::to_string(scores->around.size()));
            });
    };
    show(true);
    EXPECT_TRUE(shows.empty());
    show(false);
    manager->Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(S(kOneRow));
    m_Frames->Frame();
    show(true);
    EXPECT_EQ(shows, (std::vector<std::string> {"lvl 1 0", "lvl 1 0"}));
    Game::GetGameServiceClient().ReportScore("lvl", 8);
    show(true);
    Game::Kit::CachedLeaderboardSource::Uninstall();
    EXPECT_EQ(shows.size(), 2u);
    // Without the kit the panels ask the default cache, whose loads fail.
    show(false);
    EXPECT_EQ(shows.back(), "failed");
    Game::Kit::CachedLeaderboardSource::Install();
    m_Frames->Frame();

    manager->LocalPlayerNotAuthenticatedHandler(S(""));
    manager->cache->ClearPendingScores();
    std::filesystem::remove(GameCenterManager::CachePath()->ToUTF8());
    GameLog().clear();
}

// The manager's type is shut down for the process once its object is destroyed: one test.
TEST_F(GameCenterScripts, ManagerKeepsFailedScoresAnswersLeaderboardsLastInFirstOut)
{
    // The cache lies in the persistent data folder, not beside it.
    EXPECT_EQ(GameCenterManager::CachePath()->ToUTF8(),
        RadirEngine::Application::get_persistentDataPath()->ToUTF8() + "/GameCenterCache.dat");
    std::filesystem::remove(GameCenterManager::CachePath()->ToUTF8());
    GameCenterManager* manager = GameCenterManager::get_Instance();
    ASSERT_NE(manager, nullptr);
    Track(manager->get_gameObject());
    EXPECT_EQ(manager->get_gameObject()->get_name()->ToUTF8(), "QViOSRadirKit.GameCenterManager");
    EXPECT_FALSE(manager->get_IsAuthenticated());
    EXPECT_FALSE(Game::GetGameServiceClient().IsSignedIn());
    m_Frames->Frame(); // the kit's own sign-in answers
    GameLog().clear();

    // A failed report replaces the older pending score of its board, and reaches disk at once.
    manager->ReportScoreHandler(S(Failed("board", 1000)));
    manager->ReportScoreHandler(S(Failed("board", 900)));
    manager->ReportScoreHandler(S(R"({"leaderboardID": "fine", "score": 5, "error": 0})"));
    manager->ReportScoreHandler(S(Failed("other", 70)));
    EXPECT_EQ(Pending(manager->cache), (std::map<std::string, int32_t> {{"board", 900}, {"other", 70}}));
    EXPECT_EQ(
        Pending(GameCenterManager::LoadCache()), (std::map<std::string, int32_t> {{"board", 900}, {"other", 70}}));

    // Sign-in clears the map before the two reports go out; signed out here, both fail again.
    manager->add_LocalPlayerAuthenticated(PlayListener::Handler<GameCenterManager::Handler>("signed-in", "OnEvent", 0));
    manager->LocalPlayerAuthenticatedHandler(S(""));
    EXPECT_TRUE(manager->get_IsAuthenticated());
    EXPECT_TRUE(Game::GetGameServiceClient().IsSignedIn());
    EXPECT_TRUE(Pending(manager->cache).empty());
    EXPECT_TRUE(Pending(GameCenterManager::LoadCache()).empty());
    EXPECT_EQ(GameLog(), std::vector<std::string> {"signed-in"});
    m_Frames->Frame();
    EXPECT_EQ(Pending(manager->cache), (std::map<std::string, int32_t> {{"board", 900}, {"other", 70}}));
    manager->LocalPlayerNotAuthenticatedHandler(S("ignored"));
    EXPECT_FALSE(manager->get_IsAuthenticated());

    // An empty id sends nothing and keeps nothing.
    manager->cache->ClearPendingScores();
    GameCenterManager::ReportScore(S(""), 10);
    GameCenterManager::ReportScore(nullptr, 10);
    m_Frames->Frame();
    EXPECT_TRUE(Pending(manager->cache).empty());

    // Two requests for one board: the first answer goes to the second callback.
    GameLog().clear();
    manager->Retrieve3ScoresAroundCurrentPlayer(S("level"), Callback("first"));
    manager->Retrieve3ScoresAroundCurrentPlayer(S("level"), Callback("second"));
    m_Frames->Frame(); // the kit's own answers (signed out: errors) go to the callbacks, last first
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"second:1 level 0 0", "first:1 level 0 0"}));
    GameLog().clear();
    manager->Retrieve3ScoresAroundCurrentPlayer(S("level"), Callback("first"));
    manager->Retrieve3ScoresAroundCurrentPlayer(S("level"), Callback("second"));
    manager->Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(
        S(R"({"error": 0, "leaderboardID": "level", "globalScores": [{"playerDisplayName": "<b>Ann</b>", "score": 12,
              "formattedScore": "0:12", "isLocalPlayer": 1, "rank": 1}]})"));
    EXPECT_EQ(GameLog(), std::vector<std::string> {"second:0 level 1 0 Ann/12"});

    // No callback waits for the top-three answer: a warning, nothing else.
    {
        BindingTests::LogEntries log;
        manager->RetrieveTop3ScoresInLeaderboardHandler(S(R"({"error": 0, "leaderboardID": "nobody"})"));
        EXPECT_EQ(GameLog().size(), 1u);
        EXPECT_TRUE(log.Contains(std::string(GameCenterManager::kNoCallbackWarning) + "nobody"));
    }

    // An answer with no JSON container is the error of the latest request, not a callback lost.
    GameLog().clear();
    m_Frames->Frame();
    GameLog().clear();
    manager->RetrieveTop3Scores(S("top"), Callback("top"));
    manager->RetrieveTop3ScoresInLeaderboardHandler(S("garbled"));
    EXPECT_EQ(GameLog(), std::vector<std::string> {"top:1 top 0 0"});
    m_Frames->Frame(); // the kit's own answer finds no callback left
    EXPECT_EQ(GameLog().size(), 1u);

    // Achievements: an array fills the cache and the event; anything else is the null error.
    manager->LoadAchievementsHandler(
        S(R"([{"identifier": "first", "percentComplete": 100}, {"identifier": "half", "percentComplete": 50.5}])"));
    ASSERT_NE(manager->get_Achievements(), nullptr);
    ASSERT_EQ(manager->get_Achievements()->GetLength(), 2u);
    EXPECT_EQ(manager->get_Achievements()->Data()[1]->percentComplete, 50.5f);
    const auto loaded = Game::GetGameServiceClient().LoadedAchievements();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ((*loaded)[0].identifier, "first");
    EXPECT_EQ(ScriptApiTests::CatchManaged([&] { manager->LoadAchievementsHandler(S(R"({"a": 1})")); }).className,
        "System.NullReferenceException");
    std::filesystem::remove(GameCenterManager::CachePath()->ToUTF8());

    // Once the manager is gone for the run, a score report through the cache has nowhere to go.
    LeaderboardScoresCache* cache = LeaderboardScoresCache::get_Instance();
    Track(cache->get_gameObject());
    Game::TimedResult* kept = Game::TimedResult::New(nullptr, nullptr);
    cache->results->set_Item(S("kept"), kept);
    RadirEngine::Object::DestroyNow(manager->get_gameObject());
    FlushDestroy();
    EXPECT_EQ(GameCenterManager::get_Instance(), nullptr);
    cache->ReportScore(S("kept"), 1);
    Game::TimedResult* after = nullptr;
    EXPECT_TRUE(cache->results->TryGetValue(S("kept"), after));
    EXPECT_EQ(after, kept);
}
