#pragma once

#include "NativeKits/QViOSRadirKit.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/GameService/GameServiceTypes.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Player scopes of the leaderboard queries.
inline constexpr int32_t kKitPlayerScopeGlobal = 0;
inline constexpr int32_t kKitPlayerScopeFriends = 1;
// Every query asks for all-time scores.
inline constexpr int32_t kKitTimeScopeAllTime = 2;

// A 1-based rank range.
struct KitRankRange
{
    int32_t location = 1;
    int32_t length = 1;
};

// The six-key record of one leaderboard entry.
PlatformValue::Ref dictionaryRepresentation(const GameScore& score, const std::string& localPlayerID);

// The kit's face of the game service: sign-in, score and achievement reports, the service's
// screens, and the two leaderboard queries of the game's tables. Every result reaches the
// scripts as a message to "QViOSRadirKit.GameCenterManager", never inside the call that asked.
// Completions run on the service's worker; what touches the player or the screen (sign-in,
// dismissing the service's view) runs on the main queue.
class QVGameCenter
{
public:
    using ScoresHandler = std::function<void(std::optional<std::vector<GameScore>>, std::optional<KitError>)>;
    using ScoreHandler = std::function<void(std::optional<GameScore>, std::optional<KitError>)>;
    using ScorePairHandler = std::function<void(std::optional<std::vector<GameScore>> globalScores,
        std::optional<std::vector<GameScore>> friendScores, std::optional<KitError>)>;

    // Created on first use, which starts sign-in; lives for the run.
    static QVGameCenter& sharedInstance();
    // Starts sign-in. An instance must outlive the service requests it made.
    QVGameCenter();

    // The signed-in player; none until a sign-in succeeds, cleared at every sign-in answer.
    std::optional<GamePlayer> authenticatedPlayer() const;

    void authenticateLocalPlayer();
    void reportScore(int32_t score, const std::string& leaderboardID);
    void reportAchievementIdentifier(const std::string& identifier, float percentComplete);
    void presentGameCenterViewController();
    void presentLeaderboardViewController(const std::string& leaderboardID);
    // The service's view is done: resumes the player once it has gone.
    void gameCenterViewControllerDidFinish();
    void loadAchievements();
    void resetAchievements();
    void retrieveTop3ScoresInLeaderboard(const std::string& leaderboardID);
    void retrieve3ScoresAroundCurrentPlayerInLeaderboard(const std::string& leaderboardID);

    // Query building blocks.
    void retrieveScoresInLeaderboard(
        const std::string& leaderboardID, int32_t playerScope, KitRankRange range, ScoresHandler handler);
    void retrieveTop3FriendScoresInLeaderboard(const std::string& leaderboardID, ScoresHandler handler);
    void retrieveTop3GlobalScoresInLeaderboard(const std::string& leaderboardID, ScoresHandler handler);
    void retrieveCurrentPlayerScoreInLeaderboard(
        const std::string& leaderboardID, int32_t playerScope, ScoreHandler handler);
    void retrieve3ScoresAroundCurrentPlayerInLeaderboard(
        const std::string& leaderboardID, int32_t playerScope, ScoresHandler handler);
    void retrieveTop3ScoresInLeaderboard(const std::string& leaderboardID, ScorePairHandler handler);
    void retrieve3ScoresAroundCurrentPlayerInLeaderboard(const std::string& leaderboardID, ScorePairHandler handler);

    // The value a score's context carries, combined with the score by exclusive or. A setting,
    // not a secret: it proves nothing to anyone, and any check of scores belongs to a server.
    static void SetScoreContextMask(uint32_t mask);
    static uint32_t GetScoreContextMask();

private:
    using PairStep = void (QVGameCenter::*)(const std::string&, int32_t, ScoresHandler);
    void RunFriendsThenGlobal(const std::string& leaderboardID, PairStep step, ScorePairHandler handler);
    void SendLeaderboardAnswer(const char* method, const std::string& leaderboardID,
        const std::optional<std::vector<GameScore>>& globalScores,
        const std::optional<std::vector<GameScore>>& friendScores, bool failed);
    void HandleSignIn(bool viewOffered, const GameServiceError& error);
    void PresentServiceView(int viewState, const std::string& leaderboardID);
    void RetrieveTopThree(const std::string& leaderboardID, int32_t playerScope, ScoresHandler handler);
    // The service's view (sign-in or its own pages) over the root view controller, and gone.
    void PresentServiceScreen();
    void DismissServiceScreen();

    mutable std::mutex m_Mutex; // guards m_AuthenticatedPlayer
    std::optional<GamePlayer> m_AuthenticatedPlayer;
    // Stands for the service's view controller while its view is up. Main thread.
    ViewController m_ServiceScreen;
    ViewController* m_ServiceScreenHost = nullptr;
};
