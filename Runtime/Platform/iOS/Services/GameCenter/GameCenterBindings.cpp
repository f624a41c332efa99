/*
 * Exposes the GameCenter functions to the managed GameCenterPlatform and GcLeaderboard classes.
 * Each wrapper converts its string arguments where it has them and forwards to the achievement,
 * leaderboard or player code. The table in AddGameCenterInternalCalls pairs managed names with
 * wrappers, and RegisterGameCenterInternalCalls puts that function on the engine's registration
 * list once. InstallPlatformServiceLoopSteps separately gives the player loop the two steps that
 * run main-queue work and deliver queued callbacks.
 */
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterBindings.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterAchievements.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterCallbacks.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterLeaderboards.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterPlayer.h"
#include "Runtime/Player/PlayerLoopServices.h"

#include <string>

namespace
{
// A null managed string becomes an empty one. The text is copied into a std::string before the
// temporary UTF-8 result dies at the end of the expression; the copy stops at the first zero byte.
std::string GameCenterArgument(ScriptingStringPtr text)
{
    return text != nullptr ? std::string(ScriptingStringToUTF8(text).c_str()) : std::string();
}

void GameCenterInternalAuthenticate()
{
    AuthenticateLocalPlayer();
}
bool GameCenterInternalAuthenticated()
{
    return IsLocalPlayerAuthenticated();
}
ScriptingStringPtr GameCenterInternalUserName()
{
    return GetLocalPlayerAlias();
}
ScriptingStringPtr GameCenterInternalUserID()
{
    return GetLocalPlayerID();
}
bool GameCenterInternalUnderage()
{
    return IsLocalPlayerUnderage();
}
ScriptingObjectPtr GameCenterInternalUserImage()
{
    return GetLocalPlayerImageOrPlaceholder();
}
void GameCenterInternalLoadFriends()
{
    LoadGameCenterFriends();
}
void GameCenterInternalLoadUsers(ScriptingArrayPtr userIDs)
{
    LoadGameCenterUsers(userIDs);
}
// Returns without a result; the descriptions reach the script later through platform calls, and
// the end is marked by a queued callback.
void GameCenterInternalLoadAchievementDescriptions()
{
    LoadGameCenterAchievementDescriptions();
}
void GameCenterInternalLoadAchievements()
{
    LoadGameCenterAchievements();
}
// Converting the identifier here means that the report, which may have to wait for a load, carries
// its own copy instead of a managed reference.
void GameCenterInternalReportProgress(ScriptingStringPtr id, double progress)
{
    ReportGameCenterProgress(GameCenterArgument(id), progress);
}
void GameCenterInternalReportScore(int64_t score, ScriptingStringPtr leaderboardID)
{
    ReportGameCenterScore(score, GameCenterArgument(leaderboardID));
}
void GameCenterInternalLoadScores(ScriptingStringPtr leaderboardID)
{
    LoadGameCenterTopScore(GameCenterArgument(leaderboardID));
}
void GameCenterInternalResetAllAchievements()
{
    ResetGameCenterAchievements();
}
// Sets a flag for the progress reports that follow; nothing is shown by this call itself.
void GameCenterInternalShowDefaultAchievementBanner(bool value)
{
    SetShowCompletionBanner(value);
}
// The first argument picks the view: 1 here for achievements, 0 in the two leaderboard calls
// below.
void GameCenterInternalShowAchievementsUI()
{
    ShowGameCenterView(1, std::string(), 0);
}
// Names no leaderboard and passes a fixed time scope of 2, where the specific variant below passes
// the script's own choice of both.
void GameCenterInternalShowLeaderboardUI()
{
    ShowGameCenterView(0, std::string(), 2);
}
void GameCenterInternalShowSpecificLeaderboardUI(ScriptingStringPtr leaderboardID, int32_t timeScope)
{
    ShowGameCenterView(0, GameCenterArgument(leaderboardID), timeScope);
}

// The managed leaderboard object is itself the handle: loading, the loading query and the disposal
// all pass the same `self`.
void GcLeaderboardInternalLoadScores(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t from,
    int32_t count, int32_t playerScope, int32_t timeScope)
{
    LoadLeaderboardScores(self, GameCenterArgument(category), from, count, playerScope, timeScope);
}
// The time scope comes before the user list here, while in the plain load it is the last argument;
// the order has to match the managed declaration.
void GcLeaderboardInternalLoadScoresWithUsers(
    ScriptingObjectPtr self, ScriptingStringPtr category, int32_t timeScope, ScriptingArrayPtr userIDs)
{
    LoadLeaderboardScoresWithUsers(self, GameCenterArgument(category), timeScope, userIDs);
}
bool GcLeaderboardLoading(ScriptingObjectPtr self)
{
    return IsLeaderboardQueryLoading(self);
}
void GcLeaderboardDispose(ScriptingObjectPtr self)
{
    DisposeLeaderboardQuery(self);
}

// Name must be a string literal, since the prefix is joined to it by literal concatenation:
// "GcLeaderboard::Loading" becomes
// "RadirEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading". The cast drops the function's
// type, so a signature that differs from the managed one is not noticed when building.
#define RADIR_GAMECENTER_CALL(Name, Function)                                                                          \
    InternalCallEntry {"RadirEngine.SocialPlatforms.GameCenter." Name, reinterpret_cast<const void*>(&Function)}

void AddGameCenterInternalCalls()
{
    // A new call needs a wrapper above and a row here. Being static, the table stays valid after
    // this function returns.
    static const InternalCallEntry calls[] = {
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_Authenticate", GameCenterInternalAuthenticate),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_Authenticated", GameCenterInternalAuthenticated),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_UserName", GameCenterInternalUserName),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_UserID", GameCenterInternalUserID),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_Underage", GameCenterInternalUnderage),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_UserImage", GameCenterInternalUserImage),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_LoadFriends", GameCenterInternalLoadFriends),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_LoadUsers", GameCenterInternalLoadUsers),
        RADIR_GAMECENTER_CALL(
            "GameCenterPlatform::Internal_LoadAchievementDescriptions", GameCenterInternalLoadAchievementDescriptions),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_LoadAchievements", GameCenterInternalLoadAchievements),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_ReportProgress", GameCenterInternalReportProgress),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_ReportScore", GameCenterInternalReportScore),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_LoadScores", GameCenterInternalLoadScores),
        RADIR_GAMECENTER_CALL(
            "GameCenterPlatform::Internal_ResetAllAchievements", GameCenterInternalResetAllAchievements),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_ShowDefaultAchievementBanner",
            GameCenterInternalShowDefaultAchievementBanner),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_ShowAchievementsUI", GameCenterInternalShowAchievementsUI),
        RADIR_GAMECENTER_CALL("GameCenterPlatform::Internal_ShowLeaderboardUI", GameCenterInternalShowLeaderboardUI),
        RADIR_GAMECENTER_CALL(
            "GameCenterPlatform::Internal_ShowSpecificLeaderboardUI", GameCenterInternalShowSpecificLeaderboardUI),
        RADIR_GAMECENTER_CALL("GcLeaderboard::Internal_LoadScores", GcLeaderboardInternalLoadScores),
        RADIR_GAMECENTER_CALL("GcLeaderboard::Internal_LoadScoresWithUsers", GcLeaderboardInternalLoadScoresWithUsers),
        RADIR_GAMECENTER_CALL("GcLeaderboard::Loading", GcLeaderboardLoading),
        RADIR_GAMECENTER_CALL("GcLeaderboard::Dispose", GcLeaderboardDispose),
    };
    ScriptingAddInternalCalls(calls);
}
#undef RADIR_GAMECENTER_CALL
} // namespace

void RegisterGameCenterInternalCalls()
{
    // Keeps a second call from putting the same function on the list again. The flag is a plain
    // bool without a lock, so calls must not overlap between threads.
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&AddGameCenterInternalCalls);
}

// Without these steps in the loop, the work that service completions send to the main queue and
// the callbacks they queue would not be run from it.
void InstallPlatformServiceLoopSteps()
{
    // Changes only two fields of the current services and stores the whole struct back, so it can
    // run before or after InstallScreenManagerServices, which works the same way.
    PlayerLoopServices services = GetPlayerLoopServices();
    services.runMainThreadCallQueue = &RunMainQueue;
    services.deliverOneQueuedServiceCallback = &DeliverGameCenterCallback;
    SetPlayerLoopServices(services);
}
