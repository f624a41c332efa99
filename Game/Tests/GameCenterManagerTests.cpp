#include "Game/Flow/Progress/BinarySave.h"
#include "Game/Flow/Progress/GameServiceClient.h"
#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <filesystem>
#include <map>
#include <string>

using Game::Kit::GameCenterCache;
using Game::Kit::GameCenterManager;
using Game::Kit::LeaderboardScoresCallback;
using GameTests::GameLog;
using GameTests::PlayListener;

namespace
{
class GameCenterScripts : public GameTests::GameTest
{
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
} // namespace

// The manager's type is shut down for the process once its object is destroyed: one test.
TEST_F(GameCenterScripts, ManagerKeepsFailedScoresAnswersLeaderboardsLastInFirstOut)
{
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
}
