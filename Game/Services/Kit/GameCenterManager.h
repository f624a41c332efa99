#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "Game/Services/Json/JsonNode.h"
#include "Game/Services/Kit/GameCenterCache.h"
#include "Game/Services/Kit/LeaderboardScoresCallback.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game::Kit
{
// The script side of the kit's game service: sign-in, score and achievement reports, failed
// scores kept for the next sign-in, and the two leaderboard queries with a callback per request.
// Its object is named "QViOSRadirKit.GameCenterManager", where the kit sends its answers. While it
// lives it is the game's game-service client.
struct GameCenterManager : SingletonBehaviour<GameCenterManager>
{
    using CallbackList = managed::List<LeaderboardScoresCallback*>;
    using CallbackMap = managed::Dictionary<managed::String*, CallbackList*>;
    using Handler = RadirEngine::Events::EventAction<>;
    using AchievementsHandler = RadirEngine::Events::EventAction<GameCenterCache::Progress*>;

    CallbackMap* top3Callbacks;
    CallbackMap* aroundCallbacks;
    GameCenterCache* cache;
    bool isAuthenticated;
    Handler* LocalPlayerAuthenticated;
    Handler* LocalPlayerNotAuthenticated;
    AchievementsHandler* AchievementsLoaded;
    // The leaderboard of each query's latest request: an answer that cannot be read names none,
    // and that request's caller is told of the error instead of waiting for ever.
    managed::String* lastTop3Request;
    managed::String* lastAroundRequest;

    static constexpr const char* kCacheFileName = "/GameCenterCache.dat";
    static constexpr const char* kNoCallbackWarning = "GameCenterManager: no callback waits for leaderboard ";
    static constexpr const char* kUnreadableAnswerWarning = "GameCenterManager: unreadable leaderboard answer: ";

    static void ReportScore(managed::String* leaderboardId, int32_t score);
    static void ReportAchievement(managed::String* achievementId, float percent);
    static void ShowGameCenter();
    static void ShowLeaderboard(managed::String* leaderboardId);
    static void LoadAchievements();
    static void ResetAchievements();
    // Null when there is no cache file (or none that reads).
    static GameCenterCache* LoadCache();
    static void SaveCache(GameCenterCache* toSave);
    static managed::String* CachePath();

    void Awake();
    void OnDestroy();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    void SaveCache();

    void RetrieveTop3Scores(managed::String* leaderboardId, LeaderboardScoresCallback* callback);
    void Retrieve3ScoresAroundCurrentPlayer(managed::String* leaderboardId, LeaderboardScoresCallback* callback);
    void FlushPendingScores();
    bool get_IsAuthenticated() { return isAuthenticated; }
    GameCenterCache::Progress* get_Achievements();
    void add_LocalPlayerAuthenticated(Handler* handler);
    void remove_LocalPlayerAuthenticated(Handler* handler);
    void add_LocalPlayerNotAuthenticated(Handler* handler);
    void remove_LocalPlayerNotAuthenticated(Handler* handler);
    void add_AchievementsLoaded(AchievementsHandler* handler);
    void remove_AchievementsLoaded(AchievementsHandler* handler);

    void LocalPlayerAuthenticatedHandler(managed::String* text);
    void LocalPlayerNotAuthenticatedHandler(managed::String* text);
    void ReportScoreHandler(managed::String* text);
    void LoadAchievementsHandler(managed::String* text);
    void RetrieveTop3ScoresInLeaderboardHandler(managed::String* text);
    void Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(managed::String* text);

private:
    static void Register(CallbackMap* callbacks, managed::String* leaderboardId, LeaderboardScoresCallback* callback);
    void Answer(CallbackMap* callbacks, managed::String* lastRequest, managed::String* text);
    static LeaderboardScoresCallback::Items* ItemsOf(JsonNode* rows);
};
RADIR_MANAGED_TYPE(GameCenterManager);
} // namespace Game::Kit
