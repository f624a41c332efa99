#pragma once

#include "Platform/GameService/GameServiceTypes.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The device's game service as this machine has it: a local player who signs in, fixture players
// with PNG photos, achievement descriptions, and the achievements and scores the local player
// reported, and the player's saved games, kept in "store.txt" in the service's folder (written to a
// temporary file and renamed into place; each saved game's bytes in "saved-<id>.bin" beside it).
// Every request completes on the service's worker thread, as the real service completes on a
// thread of its choosing. With the failure switch on, every request fails.
//
// A store file that cannot be read is kept as it is: the service reports "The game service store
// is damaged: <reason>" for every request that reads or writes it, and never overwrites it.
//
// Fixtures may also come from "players.txt" in the folder, one tab-separated record a line:
//     local  <id> <alias> <photo> <underage 0|1>
//     player <id> <alias> <photo> <friend 0|1>
//     achievement <id> <title> <achieved text> <unachieved text> <hidden 0|1> <points> <image>
//     board <id> <title> [higher-first|lower-first]
// A board without an order of its own ranks by the default order (highest first unless set). Photo and image paths are
// relative to the folder; lines of another shape are skipped.
//
// Lock: one mutex guards the fixtures, the store and the request queue; completions run on the
// worker without it.
class GameService
{
public:
    explicit GameService(std::string folder);
    ~GameService();
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    // Fixtures.
    void SetLocalPlayer(const GamePlayer& player, bool underage);
    void AddPlayer(const GamePlayer& player);
    void AddAchievementDescription(const GameAchievementDescription& description);
    void SetFailing(bool failing);
    // One kind of request fails while on, the others go on as before.
    void SetRequestFailing(GameServiceRequest kind, bool failing);
    // A saved game another device wrote, with its bytes.
    void AddSavedGame(const GameSavedGame& game, const std::string& data);
    // Sign-in asks for the service's sign-in view first; the user signs in when it is dismissed.
    void SetSignInNeedsView(bool needsView);
    void SetLeaderboardTitle(const std::string& leaderboardID, const std::string& title);
    // The board's own order, as the service is configured: it decides which of a player's scores
    // is kept and how the players rank.
    void SetLeaderboardOrder(const std::string& leaderboardID, GameLeaderboardOrder order);
    // The order of every board not given one of its own (highest first unless set).
    void SetDefaultLeaderboardOrder(GameLeaderboardOrder order);
    // Empty when the store read well.
    std::string GetStoreError() const;

    // The local player as the service knows it now.
    bool IsAuthenticated() const;
    GamePlayer GetLocalPlayer() const;
    bool IsUnderage() const;

    // Requests; each completion runs once on the worker thread, except sign-in's.
    //
    // Sign-in answers (false, error or none) once, or first (true, none) when it offers its
    // sign-in view and again (false, none) when the view is dismissed.
    void Authenticate(std::function<void(bool viewOffered, GameServiceError)> done);
    void LoadFriends(std::function<void(std::vector<GamePlayer>, GameServiceError)> done);
    // Unknown ids are left out.
    void LoadPlayers(std::vector<std::string> ids, std::function<void(std::vector<GamePlayer>, GameServiceError)> done);
    // The PNG bytes of the player's photo.
    void LoadPhoto(const GamePlayer& player, std::function<void(std::string, GameServiceError)> done);
    void LoadAchievementDescriptions(
        std::function<void(std::vector<GameAchievementDescription>, GameServiceError)> done);
    void LoadDescriptionImage(
        const GameAchievementDescription& description, std::function<void(std::string, GameServiceError)> done);
    void LoadAchievements(std::function<void(std::vector<GameAchievement>, GameServiceError)> done);
    void ReportAchievement(const GameAchievement& achievement, std::function<void(GameServiceError)> done);
    void ResetAchievements(std::function<void(GameServiceError)> done);
    // The local player keeps one score a board: the one that ranks first by the board's order (of
    // equal scores, the earlier).
    void ReportScore(const GameScore& score, std::function<void(GameServiceError)> done);
    // The friends scope ranks the local player among their friends only.
    void LoadScores(
        const GameLeaderboardQuery& query, std::function<void(GameLeaderboardResult, GameServiceError)> done);

    // Saved games of the signed-in player (each request fails without one). Saving replaces this
    // device's game of that name, or adds one, and answers it.
    void SaveGameData(
        const std::string& name, std::string data, std::function<void(GameSavedGame, GameServiceError)> done);
    void FetchSavedGames(std::function<void(std::vector<GameSavedGame>, GameServiceError)> done);
    void LoadSavedGameData(const GameSavedGame& game, std::function<void(std::string, GameServiceError)> done);
    // The conflicting games (all of one name) give way to one game of this device holding the
    // data; answers the games of that name afterwards.
    void ResolveConflictingSavedGames(std::vector<GameSavedGame> conflicting, std::string data,
        std::function<void(std::vector<GameSavedGame>, GameServiceError)> done);

    // The service's own view, on its achievements (view state 1) or leaderboards (0) page, or its
    // sign-in view (2). The
    // user closes it (DismissView stands for that); then `finished` runs on the worker thread.
    struct ShownView
    {
        int viewState = -1;
        std::string leaderboardID;
        int32_t timeScope = 0;
    };
    void ShowView(int viewState, const std::string& leaderboardID, int32_t timeScope, std::function<void()> finished);
    // Null view state -1 when no view is up.
    ShownView GetShownView() const;
    void DismissView();

    // How many requests of the kind were made (tests).
    int GetRequestCount(GameServiceRequest kind) const;

    // Waits until every request queued so far has completed (tests).
    void WaitUntilIdle();

private:
    void Post(std::function<void()> work);
    void WorkerMain();
    void ReadStore();
    void ReadFixtures();
    GameServiceError WriteStoreLocked();
    GameServiceError FailureLocked(GameServiceRequest kind) const;
    std::string AliasLocked(const std::string& playerID) const;
    GameServiceError SavedGameFailureLocked(GameServiceRequest kind) const;
    std::string SavedGamePath(int64_t id) const;
    void PutSavedGameLocked(GameSavedGame game, const std::string& data, GameServiceError& error);
    std::string ReadPhotoLocked(const std::string& path, GameServiceError& error) const;
    // Whether `a` ranks before `b` on the board.
    bool RanksBeforeLocked(const std::string& leaderboardID, int64_t a, int64_t b) const;

    std::string m_Folder;
    mutable std::mutex m_Mutex;
    std::condition_variable m_WorkReady;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Work;
    bool m_Busy = false;
    bool m_Stopping = false;

    GamePlayer m_LocalPlayer;
    bool m_HasLocalPlayer = false;
    bool m_Underage = false;
    bool m_Authenticated = false;
    bool m_Failing = false;
    bool m_RequestFailing[int(GameServiceRequest::kCount)] = {};
    mutable int m_RequestCounts[int(GameServiceRequest::kCount)] = {}; // counted where failure is decided
    bool m_SignInNeedsView = false;
    std::function<void(bool, GameServiceError)> m_PendingSignIn;
    std::vector<GamePlayer> m_Players;
    std::vector<GameAchievementDescription> m_Descriptions;
    std::map<std::string, std::string> m_LeaderboardTitles;
    std::map<std::string, GameLeaderboardOrder> m_LeaderboardOrders;
    GameLeaderboardOrder m_DefaultLeaderboardOrder = GameLeaderboardOrder::kHigherFirst;
    std::vector<GameAchievement> m_Achievements;
    std::vector<GameScore> m_Scores;
    std::vector<GameSavedGame> m_SavedGames;
    int64_t m_NextSavedGameID = 1;
    std::string m_StoreError;
    ShownView m_ShownView;
    std::function<void()> m_ViewFinished;

    std::thread m_Worker; // last: started once everything above exists
};
