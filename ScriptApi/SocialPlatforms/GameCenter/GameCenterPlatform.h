#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "ScriptApi/SocialPlatforms/GameCenter/GcRecords.h"
#include "ScriptApi/SocialPlatforms/SocialCallbacks.h"
#include "ScriptApi/SocialPlatforms/SocialLocalUser.h"

namespace RadirEngine::SocialPlatforms::GameCenter
{
// The script side of the device's game service. Requests keep the script's callback in one slot
// per request kind (a second request replaces the first's callback) and start the native request;
// the engine answers through the static entry points below, by name, on the main thread.
struct GameCenterPlatform : managed::Object
{
    static inline SocialBoolCallback* s_AuthenticateCallback = nullptr;
    static inline SocialBoolCallback* s_FriendsCallback = nullptr;
    static inline SocialArrayCallback* s_AchievementDescriptionLoaderCallback = nullptr;
    static inline SocialArrayCallback* s_AchievementLoaderCallback = nullptr;
    static inline SocialBoolCallback* s_ProgressCallback = nullptr;
    static inline SocialBoolCallback* s_ScoreCallback = nullptr;
    static inline SocialArrayCallback* s_ScoreLoaderCallback = nullptr;
    static inline SocialBoolCallback* s_LeaderboardCallback = nullptr;
    static inline SocialArrayCallback* s_UsersCallback = nullptr;
    static inline managed::ArrayOf<SocialAchievementDescription*>* s_adCache = nullptr;
    static inline managed::ArrayOf<SocialUserProfile*>* s_friends = nullptr;
    static inline managed::ArrayOf<SocialUserProfile*>* s_users = nullptr;
    static inline SocialBoolCallback* s_ResetAchievements = nullptr;
    static inline SocialLocalUser* m_LocalUser = nullptr;
    static inline managed::List<GcLeaderboard*>* m_GcBoards = nullptr;

    void Construct() { }
    static void StaticConstruct();

    // Requests.
    static void Authenticate(SocialLocalUser* user, SocialBoolCallback* callback);
    static void LoadFriends(SocialLocalUser* user, SocialBoolCallback* callback);
    static void LoadAchievementDescriptions(SocialArrayCallback* callback);
    static void ReportProgress(managed::String* id, double progress, SocialBoolCallback* callback);
    static void LoadAchievements(SocialArrayCallback* callback);
    static void ReportScore(int64_t score, managed::String* board, SocialBoolCallback* callback);
    static void LoadScores(managed::String* category, SocialArrayCallback* callback);
    static void LoadLeaderboardScores(managed::Object* board, SocialBoolCallback* callback);
    static bool IsLeaderboardLoading(managed::Object* board);
    static void LoadUsers(managed::ArrayOf<managed::String*>* userIDs, SocialArrayCallback* callback);
    static void ResetAllAchievements(SocialBoolCallback* callback);
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();
    static void ShowSpecificLeaderboardUI(managed::String* board, int32_t timeScope);
    static void ShowDefaultAchievementBanner(bool show);
    static SocialLocalUser* get_localUser();
    static SocialLeaderboard* CreateLeaderboard();
    static SocialAchievement* CreateAchievement();
    static bool VerifyAuthentication();

    // Entry points the engine calls by name.
    static void AuthenticateCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void ClearUsers(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t index);
    static void SetUser(GcUserProfileData data, int32_t index);
    static void SetFriendImage(Texture2D* texture, int32_t index);
    static void SetUserImage(Texture2D* texture, int32_t index);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t index);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t index);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(managed::ArrayOf<GcAchievementData>* result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool success);
    static void LeaderboardCallbackWrapper(bool success);
    static void ScoreLoaderCallbackWrapper(managed::ArrayOf<GcScoreData>* result);
    static void PopulateLocalUser();
    static void SafeSetUserImage(managed::ArrayOf<SocialUserProfile*>*& array, Texture2D* texture, int32_t index);
    static void ResizeProfileArray(managed::ArrayOf<SocialUserProfile*>*& array, int32_t size);

    // Internal calls.
    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static managed::String* Internal_UserName();
    static managed::String* Internal_UserID();
    static bool Internal_Underage();
    static Texture2D* Internal_UserImage();
    static void Internal_LoadFriends();
    static void Internal_LoadAchievementDescriptions();
    static void Internal_LoadAchievements();
    static void Internal_ReportProgress(managed::String* id, double progress);
    static void Internal_ReportScore(int64_t score, managed::String* category);
    static void Internal_LoadScores(managed::String* category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_LoadUsers(managed::ArrayOf<managed::String*>* userIDs);
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
    static void Internal_ShowSpecificLeaderboardUI(managed::String* board, int32_t timeScope);
};
RADIR_MANAGED_TYPE(GameCenterPlatform);

// The log texts of the platform.
constexpr const char* kGameCenterNotAuthenticated
    = "Not signed in to the game service: authenticate the local user before this request.";
constexpr const char* kGameCenterNoAchievements = "No achievements returned";
constexpr const char* kGameCenterNoDescriptions = "No achievement descriptions returned";
constexpr const char* kGameCenterDescriptionImageIndex = "Achievement description image index out of bounds";
constexpr const char* kGameCenterUserImageFailed = "Failed to set user image";
constexpr const char* kGameCenterUserImageIndex = "User image index out of bounds";
} // namespace RadirEngine::SocialPlatforms::GameCenter
