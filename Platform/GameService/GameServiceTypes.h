#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records the game service stand-in answers with.
struct GamePlayer
{
    std::string playerID;
    std::string alias;
    std::string photoPath; // a PNG file; empty for a player without a photo
    bool isFriend = false; // a friend of the local player
};

struct GameAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    int64_t lastReportedDate = 0; // seconds since 1970
    bool showsCompletionBanner = false;
};

struct GameAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    std::string imagePath; // a PNG file
};

struct GameScore
{
    std::string leaderboardID;
    std::string playerID;
    int64_t value = 0;
    int64_t date = 0; // seconds since 1970
    std::string formattedValue;
    int32_t rank = 0;
    uint64_t context = 0; // the reporter's own value, kept with the score
    std::string playerAlias = std::string(); // filled in by the leaderboard queries
};

// Which end of a board ranks first: the highest scores (points) or the lowest (times).
enum class GameLeaderboardOrder : int
{
    kHigherFirst,
    kLowerFirst,
};

struct GameLeaderboardQuery
{
    std::string leaderboardID;
    int32_t from = 1; // first rank, from 1
    int32_t count = 10;
    int32_t playerScope = 0; // 0 everyone, 1 friends only
    int32_t timeScope = 2; // 0 today, 1 this week, 2 all time
    std::vector<std::string> playerIDs; // only these players when not empty
};

struct GameLeaderboardResult
{
    std::vector<GameScore> scores;
    std::optional<GameScore> localPlayerScore;
    uint32_t maxRange = 0;
    std::string title;
};

// A named block of game data the service keeps for the signed-in player. Several devices may each
// have written one of the same name: each is its own saved game with its own date.
struct GameSavedGame
{
    int64_t id = 0; // the service's own, unique while the game exists
    std::string name;
    std::string deviceName;
    int64_t modificationDate = 0; // seconds since 1970
};

// The kinds of request, each of which can be made to fail on its own (tests).
enum class GameServiceRequest : int
{
    kSignIn,
    kLoadFriends,
    kLoadPlayers,
    kLoadPhoto,
    kLoadAchievementDescriptions,
    kLoadAchievements,
    kReportAchievement,
    kResetAchievements,
    kReportScore,
    kLoadScores, // everyone's scope
    kLoadFriendScores, // the friends scope
    kFetchSavedGames,
    kSaveGame,
    kLoadSavedGame,
    kResolveSavedGames,
    kCount,
};

// The error of a failed request; empty optional for success.
using GameServiceError = std::optional<std::string>;
