/*
 * Connects scripts to Game Center through static state and paired calls. A request method stores
 * the script's callback in a static slot and starts an Internal_ call; the engine answers later
 * through an entry point, which invokes the slot. Friends, users and achievement descriptions
 * arrive piecewise: a Clear method sizes an array, Set methods fill it by index and a Trigger
 * method delivers it. There is one slot per kind of request, so a newer request replaces the older
 * callback.
 */
#include "ScriptApi/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Logging/ScriptLog.h"

// Joined to a member's text by literal concatenation: with "Internal_UserName()" it gives
// "RadirEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()".
#define RADIR_GC_PLATFORM "RadirEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"

namespace RadirEngine::SocialPlatforms::GameCenter
{
namespace
{
// The engine calls the entry points without the runtime's first-use initialisation.
void EnsureGameCenterStatics()
{
    // StaticConstruct resets every slot and array, so calling this at the start of each entry
    // point relies on the runtime running a static constructor only once. A second run would drop
    // the callbacks that are waiting.
    managed::Exception* exception = nullptr;
    managed::ClassOf<GameCenterPlatform>()->RunStaticConstructor(&exception);
}

void LogGameCenter(const char* text)
{
    ScriptLog::Info(managed::String::NewFromUTF8(text));
}

// Lets a refused request answer with an array of length 0, so the script's callback can loop over
// it without a null check.
template<class T> managed::ArrayOf<T*>* EmptyGameCenterArray()
{
    return managed::ArrayOf<T*>::New(0);
}
} // namespace

void GameCenterPlatform::StaticConstruct()
{
    s_AuthenticateCallback = nullptr;
    s_FriendsCallback = nullptr;
    s_AchievementDescriptionLoaderCallback = nullptr;
    s_AchievementLoaderCallback = nullptr;
    s_ProgressCallback = nullptr;
    s_ScoreCallback = nullptr;
    s_ScoreLoaderCallback = nullptr;
    s_LeaderboardCallback = nullptr;
    s_UsersCallback = nullptr;
    // The three caches start as empty arrays rather than null, so a Trigger method that runs
    // before any Clear method still has an array to deliver.
    s_adCache = EmptyGameCenterArray<SocialAchievementDescription>();
    s_friends = EmptyGameCenterArray<SocialUserProfile>();
    s_users = EmptyGameCenterArray<SocialUserProfile>();
    s_ResetAchievements = nullptr;
    // The local user is made on demand, by get_localUser or PopulateLocalUser.
    m_LocalUser = nullptr;
    // Holds the requests that LoadLeaderboardScores starts and IsLeaderboardLoading searches.
    m_GcBoards = managed::List<GcLeaderboard*>::New();
}

// Requests ----------------------------------------------------------------------------------

void GameCenterPlatform::Authenticate(SocialLocalUser*, SocialBoolCallback* callback)
{
    // Must come before the slot is set: this method does not go through VerifyAuthentication, and
    // a static constructor that ran later would reset the slot to null.
    EnsureGameCenterStatics();
    // Stored before the request starts, so an answer that arrives during the call already finds
    // it.
    s_AuthenticateCallback = callback;
    Internal_Authenticate();
}

// Needs no sign-in check to pass; the outcome reaches the script through
// TriggerFriendsCallbackWrapper.
void GameCenterPlatform::LoadFriends(SocialLocalUser*, SocialBoolCallback* callback)
{
    EnsureGameCenterStatics();
    s_FriendsCallback = callback;
    Internal_LoadFriends();
}

void GameCenterPlatform::LoadAchievementDescriptions(SocialArrayCallback* callback)
{
    // VerifyAuthentication reaches EnsureGameCenterStatics through get_localUser, so the statics
    // are ready without a separate call here.
    if (!VerifyAuthentication())
    {
        // A refused request is answered at once, inside this call, and leaves the stored callback
        // of an earlier request alone.
        callback->Invoke(EmptyGameCenterArray<SocialAchievementDescription>());
        return;
    }
    s_AchievementDescriptionLoaderCallback = callback;
    Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::ReportProgress(managed::String* id, double progress, SocialBoolCallback* callback)
{
    // Without a signed-in user the script hears false and nothing is sent to the engine.
    if (!VerifyAuthentication())
    {
        callback->Invoke(false);
        return;
    }
    s_ProgressCallback = callback;
    Internal_ReportProgress(id, progress);
}

void GameCenterPlatform::LoadAchievements(SocialArrayCallback* callback)
{
    if (!VerifyAuthentication())
    {
        callback->Invoke(EmptyGameCenterArray<SocialAchievement>());
        return;
    }
    // AchievementCallbackWrapper turns the engine's records into SocialAchievement objects before
    // it invokes this.
    s_AchievementLoaderCallback = callback;
    Internal_LoadAchievements();
}

void GameCenterPlatform::ReportScore(int64_t score, managed::String* board, SocialBoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        callback->Invoke(false);
        return;
    }
    // Answered by ScoreCallbackWrapper with a plain success flag.
    s_ScoreCallback = callback;
    Internal_ReportScore(score, board);
}

void GameCenterPlatform::LoadScores(managed::String* category, SocialArrayCallback* callback)
{
    if (!VerifyAuthentication())
    {
        callback->Invoke(EmptyGameCenterArray<SocialScore>());
        return;
    }
    // Separate from s_ScoreCallback, so reporting a score and loading scores can wait at the same
    // time.
    s_ScoreLoaderCallback = callback;
    Internal_LoadScores(category);
}

// Loads scores for a leaderboard object made by the script. The request is wrapped in a
// GcLeaderboard that remembers the board, and the board's own fields choose what is asked for.
void GameCenterPlatform::LoadLeaderboardScores(managed::Object* board, SocialBoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        callback->Invoke(false);
        return;
    }
    s_LeaderboardCallback = callback;
    // Follows a C# cast: an object of another type raises an invalid cast, while null passes and
    // raises a null reference at the next check.
    if (board != nullptr && !managed::IsInstanceOf(board, managed::ClassOf<SocialLeaderboard>()))
        managed::RaiseInvalidCast("Specified cast is not valid.");
    auto* leaderboard = static_cast<SocialLeaderboard*>(board);
    if (leaderboard == nullptr)
        managed::RaiseNullReference();
    auto* request = managed::New<GcLeaderboard>();
    request->Construct(leaderboard);
    // Added before loading starts, so IsLeaderboardLoading can find the request as soon as it is
    // under way.
    m_GcBoards->Add(request);
    managed::ArrayOf<managed::String*>* filter = leaderboard->GetUserFilter();
    // With no user filter the board's range and user scope apply: a range from 1 with count 10
    // asks for those ten. With a filter naming two users, only the id, the time scope and the two
    // names are passed.
    if (filter == nullptr || filter->GetLength() == 0)
    {
        request->Internal_LoadScores(leaderboard->id, leaderboard->range.from, leaderboard->range.count,
            leaderboard->userScope, leaderboard->timeScope);
    }
    else
    {
        request->Internal_LoadScoresWithUsers(leaderboard->id, leaderboard->timeScope, filter);
    }
}

// Answers for the first request in the list that wraps this board, in the order the requests were
// added. A board that was never loaded gives false.
bool GameCenterPlatform::IsLeaderboardLoading(managed::Object* board)
{
    // Also logs the not-authenticated message, each time a script polls while signed out.
    if (!VerifyAuthentication())
        return false;
    for (int32_t i = 0; i < m_GcBoards->get_Count(); ++i)
    {
        GcLeaderboard* request = m_GcBoards->get_Item(i);
        if (request->Wraps(board))
            return request->Loading();
    }
    return false;
}

void GameCenterPlatform::LoadUsers(managed::ArrayOf<managed::String*>* userIDs, SocialArrayCallback* callback)
{
    if (!VerifyAuthentication())
    {
        callback->Invoke(EmptyGameCenterArray<SocialUserProfile>());
        return;
    }
    // The array goes back to the script through TriggerUsersCallbackWrapper, once ClearUsers and
    // SetUser have filled it.
    s_UsersCallback = callback;
    Internal_LoadUsers(userIDs);
}

void GameCenterPlatform::ResetAllAchievements(SocialBoolCallback* callback)
{
    // Needed here for the same reason as in Authenticate, as sign-in is not verified first.
    EnsureGameCenterStatics();
    s_ResetAchievements = callback;
    Internal_ResetAllAchievements();
}

void GameCenterPlatform::ShowAchievementsUI()
{
    Internal_ShowAchievementsUI();
}

void GameCenterPlatform::ShowLeaderboardUI()
{
    Internal_ShowLeaderboardUI();
}

// timeScope passes through as a plain integer with no range check here.
void GameCenterPlatform::ShowSpecificLeaderboardUI(managed::String* board, int32_t timeScope)
{
    Internal_ShowSpecificLeaderboardUI(board, timeScope);
}

void GameCenterPlatform::ShowDefaultAchievementBanner(bool show)
{
    Internal_ShowDefaultAchievementBanner(show);
}

// Returns the same object on each call, so a script may keep it and see later updates.
SocialLocalUser* GameCenterPlatform::get_localUser()
{
    EnsureGameCenterStatics();
    if (m_LocalUser == nullptr)
        m_LocalUser = managed::New<SocialLocalUser>();
    // Refreshes only while the id is still the placeholder. Once PopulateLocalUser has stored a
    // real id, later calls skip the engine's user queries, and a null id skips them too.
    if (Internal_Authenticated() && m_LocalUser->id != nullptr
        && m_LocalUser->id->ToUTF8() == SocialUserProfile::kPlaceholderUserID)
        PopulateLocalUser();
    return m_LocalUser;
}

SocialLeaderboard* GameCenterPlatform::CreateLeaderboard()
{
    // The board is a plain object until LoadLeaderboardScores is given it; no engine call is made
    // here.
    return managed::New<SocialLeaderboard>();
}

SocialAchievement* GameCenterPlatform::CreateAchievement()
{
    return managed::New<SocialAchievement>();
}

// Gate for requests that need a signed-in user. It has side effects: it may create or refresh the
// local user, and it logs on failure.
bool GameCenterPlatform::VerifyAuthentication()
{
    if (!get_localUser()->get_authenticated())
    {
        LogGameCenter(kGameCenterNotAuthenticated);
        return false;
    }
    return true;
}

// Entry points --------------------------------------------------------------------------------

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    EnsureGameCenterStatics();
    // Runs before the callback, so the script already sees the new name, id and sign-in state.
    PopulateLocalUser();
    if (SocialBoolCallback* callback = s_AuthenticateCallback)
    {
        // Cleared before the call, so a callback that calls Authenticate again keeps the new slot
        // it sets. Clearing afterwards would erase it.
        s_AuthenticateCallback = nullptr;
        // Only 1 counts as success; 0 or 2 gives false.
        callback->Invoke(result == 1);
    }
}

// Takes the array variable by reference so that it can replace the static field itself. An array
// of 3 asked for 3 is kept with its old elements; asked for 5, it is replaced by a new one.
void GameCenterPlatform::ResizeProfileArray(managed::ArrayOf<SocialUserProfile*>*& array, int32_t size)
{
    // Both sides are widened to 64 bits, so a size of -1 cannot match an unsigned length of
    // 4294967295.
    if (array == nullptr || int64_t(array->GetLength()) != int64_t(size))
        array = managed::ArrayOf<SocialUserProfile*>::New(size);
}

// First step of a friends answer; SetFriends, SetFriendImage and TriggerFriendsCallbackWrapper
// then work on the same array.
void GameCenterPlatform::ClearFriends(int32_t size)
{
    EnsureGameCenterStatics();
    ResizeProfileArray(s_friends, size);
}

void GameCenterPlatform::ClearUsers(int32_t size)
{
    EnsureGameCenterStatics();
    ResizeProfileArray(s_users, size);
}

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t index)
{
    EnsureGameCenterStatics();
    // The data struct writes itself into the array, so the handling of the index lies in
    // StoreInArray.
    data.StoreInArray(s_friends, index);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t index)
{
    EnsureGameCenterStatics();
    data.StoreInArray(s_users, index);
}

void GameCenterPlatform::SafeSetUserImage(
    managed::ArrayOf<SocialUserProfile*>*& array, Texture2D* texture, int32_t index)
{
    // The sign is tested before the conversion to unsigned, so -1 is rejected as negative. For an
    // array of 3, indexes 0 to 2 pass and 3 is logged and ignored.
    if (array == nullptr || index < 0 || uint32_t(index) >= array->GetLength())
    {
        LogGameCenter(kGameCenterUserImageFailed);
        LogGameCenter(kGameCenterUserImageIndex);
        return;
    }
    // The slot must have been filled by SetFriends or SetUser before its image arrives; an empty
    // one raises.
    SocialUserProfile* profile = array->Data()[index];
    if (profile == nullptr)
        managed::RaiseNullReference();
    profile->SetImage(texture);
}

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t index)
{
    EnsureGameCenterStatics();
    SafeSetUserImage(s_friends, texture, index);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t index)
{
    EnsureGameCenterStatics();
    SafeSetUserImage(s_users, texture, index);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    EnsureGameCenterStatics();
    // The friends reach the local user before the callback runs, so the callback can read them
    // there. This happens whatever the result is.
    if (s_friends != nullptr)
        get_localUser()->SetFriends(s_friends);
    if (s_FriendsCallback != nullptr)
        s_FriendsCallback->Invoke(result == 1);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    EnsureGameCenterStatics();
    // Passes the static array itself, not a copy.
    if (s_UsersCallback != nullptr)
        s_UsersCallback->Invoke(s_users);
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    EnsureGameCenterStatics();
    // Same reuse rule as ResizeProfileArray, written out because the element type differs.
    if (s_adCache == nullptr || int64_t(s_adCache->GetLength()) != int64_t(size))
        s_adCache = managed::ArrayOf<SocialAchievementDescription*>::New(size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t index)
{
    // Converting through uint32_t turns a negative index into a large one: -1 becomes 4294967295,
    // not a position before the array.
    EnsureGameCenterStatics();
    (*s_adCache)[size_t(uint32_t(index))] = data.Convert();
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t index)
{
    EnsureGameCenterStatics();
    if (s_adCache == nullptr || index < 0 || uint32_t(index) >= s_adCache->GetLength())
    {
        LogGameCenter(kGameCenterDescriptionImageIndex);
        return;
    }
    // An empty slot is skipped quietly, unlike in SafeSetUserImage, which raises.
    if (SocialAchievementDescription* description = s_adCache->Data()[index])
        description->SetImage(texture);
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    EnsureGameCenterStatics();
    if (s_AchievementDescriptionLoaderCallback == nullptr || s_adCache == nullptr)
        return;
    // An empty result is logged and still delivered, so the script is not left waiting.
    if (s_adCache->GetLength() == 0)
        LogGameCenter(kGameCenterNoDescriptions);
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

void GameCenterPlatform::AchievementCallbackWrapper(managed::ArrayOf<GcAchievementData>* result)
{
    EnsureGameCenterStatics();
    // Tested first, so without a waiting callback the result is neither checked nor converted.
    if (s_AchievementLoaderCallback == nullptr)
        return;
    if (result == nullptr)
        managed::RaiseNullReference();
    if (result->GetLength() == 0)
        LogGameCenter(kGameCenterNoAchievements);
    // Made with the result's length, so the loop below stays within both arrays and keeps the
    // engine's order.
    auto* achievements = managed::ArrayOf<SocialAchievement*>::New(result->GetLength());
    for (uint32_t i = 0; i < result->GetLength(); ++i)
        achievements->Data()[i] = result->Data()[i].Convert();
    s_AchievementLoaderCallback->Invoke(achievements);
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success)
{
    EnsureGameCenterStatics();
    // The callback stays in its slot after the call; only the sign-in callback is cleared.
    if (s_ProgressCallback != nullptr)
        s_ProgressCallback->Invoke(success);
}

void GameCenterPlatform::ScoreCallbackWrapper(bool success)
{
    EnsureGameCenterStatics();
    if (s_ScoreCallback != nullptr)
        s_ScoreCallback->Invoke(success);
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool success)
{
    EnsureGameCenterStatics();
    if (s_ResetAchievements != nullptr)
        s_ResetAchievements->Invoke(success);
}

void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    EnsureGameCenterStatics();
    // The answer carries a success flag but not the board it belongs to.
    if (s_LeaderboardCallback != nullptr)
        s_LeaderboardCallback->Invoke(success);
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(managed::ArrayOf<GcScoreData>* result)
{
    EnsureGameCenterStatics();
    if (s_ScoreLoaderCallback == nullptr)
        return;
    if (result == nullptr)
        managed::RaiseNullReference();
    // Converts as for achievements, but an empty score list is delivered without a log line.
    auto* scores = managed::ArrayOf<SocialScore*>::New(result->GetLength());
    for (uint32_t i = 0; i < result->GetLength(); ++i)
        scores->Data()[i] = result->Data()[i].Convert();
    s_ScoreLoaderCallback->Invoke(scores);
}

// Copies the engine's view of the user into the shared object. It uses m_LocalUser directly rather
// than get_localUser, which calls this method while the id is the placeholder and would recurse.
void GameCenterPlatform::PopulateLocalUser()
{
    EnsureGameCenterStatics();
    // The engine may answer a sign-in before any script asked for the local user: make it first
    // rather than fail on a missing user.
    if (m_LocalUser == nullptr)
        m_LocalUser = managed::New<SocialLocalUser>();
    // The fields are set one by one on the existing object, so references held by scripts stay
    // current.
    m_LocalUser->SetAuthenticated(Internal_Authenticated());
    m_LocalUser->SetUserName(Internal_UserName());
    m_LocalUser->SetUserID(Internal_UserID());
    m_LocalUser->SetUnderage(Internal_Underage());
    m_LocalUser->SetImage(Internal_UserImage());
}

// Internal calls ------------------------------------------------------------------------------

#define RADIR_GC_CALL(Type, Member) RADIR_INTERNAL_CALL(Type, RADIR_GC_PLATFORM Member)

void GameCenterPlatform::Internal_Authenticate()
{
    RADIR_GC_CALL(void (*)(), "Internal_Authenticate()")();
}
bool GameCenterPlatform::Internal_Authenticated()
{
    // Asked on each get_localUser call, and therefore on each VerifyAuthentication, so the sign-in
    // state comes from the engine and is not cached here.
    return RADIR_GC_CALL(bool (*)(), "Internal_Authenticated()")();
}
managed::String* GameCenterPlatform::Internal_UserName()
{
    return RADIR_GC_CALL(managed::String* (*)(), "Internal_UserName()")();
}
managed::String* GameCenterPlatform::Internal_UserID()
{
    return RADIR_GC_CALL(managed::String* (*)(), "Internal_UserID()")();
}
bool GameCenterPlatform::Internal_Underage()
{
    return RADIR_GC_CALL(bool (*)(), "Internal_Underage()")();
}
Texture2D* GameCenterPlatform::Internal_UserImage()
{
    return RADIR_GC_CALL(Texture2D* (*)(), "Internal_UserImage()")();
}
void GameCenterPlatform::Internal_LoadFriends()
{
    RADIR_GC_CALL(void (*)(), "Internal_LoadFriends()")();
}
void GameCenterPlatform::Internal_LoadAchievementDescriptions()
{
    RADIR_GC_CALL(void (*)(), "Internal_LoadAchievementDescriptions()")();
}
void GameCenterPlatform::Internal_LoadAchievements()
{
    RADIR_GC_CALL(void (*)(), "Internal_LoadAchievements()")();
}
void GameCenterPlatform::Internal_ReportProgress(managed::String* id, double progress)
{
    // The C++ parameter order must follow the text: String for id, then Double for progress.
    RADIR_GC_CALL(void (*)(managed::String*, double), "Internal_ReportProgress(System.String,System.Double)")(
        id, progress);
}
void GameCenterPlatform::Internal_ReportScore(int64_t score, managed::String* category)
{
    // The score comes before the category, as in the signature; int64_t pairs with System.Int64.
    RADIR_GC_CALL(void (*)(int64_t, managed::String*), "Internal_ReportScore(System.Int64,System.String)")(
        score, category);
}
void GameCenterPlatform::Internal_LoadScores(managed::String* category)
{
    RADIR_GC_CALL(void (*)(managed::String*), "Internal_LoadScores(System.String)")(category);
}
void GameCenterPlatform::Internal_ShowAchievementsUI()
{
    RADIR_GC_CALL(void (*)(), "Internal_ShowAchievementsUI()")();
}
void GameCenterPlatform::Internal_ShowLeaderboardUI()
{
    RADIR_GC_CALL(void (*)(), "Internal_ShowLeaderboardUI()")();
}
void GameCenterPlatform::Internal_LoadUsers(managed::ArrayOf<managed::String*>* userIDs)
{
    // System.String[] in the text corresponds to a managed array of string pointers.
    RADIR_GC_CALL(void (*)(managed::ArrayOf<managed::String*>*), "Internal_LoadUsers(System.String[])")(userIDs);
}
void GameCenterPlatform::Internal_ResetAllAchievements()
{
    RADIR_GC_CALL(void (*)(), "Internal_ResetAllAchievements()")();
}
void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value)
{
    RADIR_GC_CALL(void (*)(bool), "Internal_ShowDefaultAchievementBanner(System.Boolean)")(value);
}
void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(managed::String* board, int32_t timeScope)
{
    // The macro pastes the class prefix in front of this literal, so the text starts at the member
    // name.
    RADIR_GC_CALL(void (*)(managed::String*, int32_t),
        "Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)")(board, timeScope);
}

#undef RADIR_GC_CALL

// Describes the class to the runtime. Scripts see the requests and factories as public, while the
// state, entry points and internal calls are marked private. A new member needs a line here to
// become part of the description.
RADIR_MANAGED_CLASS(GameCenterPlatform, managed::Object, "RadirEngine.SocialPlatforms.GameCenter", "GameCenterPlatform")
{
    RADIR_STATIC_FIELD(s_AuthenticateCallback).Private();
    RADIR_STATIC_FIELD(s_FriendsCallback).Private();
    RADIR_STATIC_FIELD(s_AchievementDescriptionLoaderCallback).Private();
    RADIR_STATIC_FIELD(s_AchievementLoaderCallback).Private();
    RADIR_STATIC_FIELD(s_ProgressCallback).Private();
    RADIR_STATIC_FIELD(s_ScoreCallback).Private();
    RADIR_STATIC_FIELD(s_ScoreLoaderCallback).Private();
    RADIR_STATIC_FIELD(s_LeaderboardCallback).Private();
    RADIR_STATIC_FIELD(s_UsersCallback).Private();
    RADIR_STATIC_FIELD(s_adCache).Private();
    RADIR_STATIC_FIELD(s_friends).Private();
    RADIR_STATIC_FIELD(s_users).Private();
    RADIR_STATIC_FIELD(s_ResetAchievements).Private();
    RADIR_STATIC_FIELD(m_LocalUser).Private();
    RADIR_STATIC_FIELD(m_GcBoards).Private();
    RADIR_CONSTRUCTOR(Construct);
    // Registers the initialiser that EnsureGameCenterStatics asks the runtime to run.
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(Authenticate);
    RADIR_METHOD(LoadFriends);
    RADIR_METHOD(LoadAchievementDescriptions);
    RADIR_METHOD(ReportProgress);
    RADIR_METHOD(LoadAchievements);
    RADIR_METHOD(ReportScore);
    RADIR_METHOD(LoadScores);
    RADIR_METHOD(LoadLeaderboardScores);
    RADIR_METHOD(IsLeaderboardLoading);
    RADIR_METHOD(LoadUsers);
    RADIR_METHOD(ResetAllAchievements);
    RADIR_METHOD(ShowAchievementsUI);
    RADIR_METHOD(ShowLeaderboardUI);
    RADIR_METHOD(ShowSpecificLeaderboardUI);
    RADIR_METHOD(ShowDefaultAchievementBanner);
    RADIR_METHOD(get_localUser);
    RADIR_METHOD(CreateLeaderboard);
    RADIR_METHOD(CreateAchievement);
    RADIR_METHOD(VerifyAuthentication).Private();
    // From here on come the engine's entry points and their helpers, private because scripts have
    // no reason to call them.
    RADIR_METHOD(AuthenticateCallbackWrapper).Private();
    RADIR_METHOD(ClearFriends).Private();
    RADIR_METHOD(ClearUsers).Private();
    RADIR_METHOD(SetFriends).Private();
    RADIR_METHOD(SetUser).Private();
    RADIR_METHOD(SetFriendImage).Private();
    RADIR_METHOD(SetUserImage).Private();
    RADIR_METHOD(TriggerFriendsCallbackWrapper).Private();
    RADIR_METHOD(TriggerUsersCallbackWrapper).Private();
    RADIR_METHOD(ClearAchievementDescriptions).Private();
    RADIR_METHOD(SetAchievementDescription).Private();
    RADIR_METHOD(SetAchievementDescriptionImage).Private();
    RADIR_METHOD(TriggerAchievementDescriptionCallback).Private();
    RADIR_METHOD(AchievementCallbackWrapper).Private();
    RADIR_METHOD(ProgressCallbackWrapper).Private();
    RADIR_METHOD(ScoreCallbackWrapper).Private();
    RADIR_METHOD(TriggerResetAchievementCallback).Private();
    RADIR_METHOD(LeaderboardCallbackWrapper).Private();
    RADIR_METHOD(ScoreLoaderCallbackWrapper).Private();
    RADIR_METHOD(PopulateLocalUser).Private();
    RADIR_METHOD(SafeSetUserImage).Private();
    RADIR_METHOD(ResizeProfileArray).Private();
    // The managed side of the internal calls; these names match the texts passed to RADIR_GC_CALL,
    // so rename both together.
    RADIR_METHOD(Internal_Authenticate).Private();
    RADIR_METHOD(Internal_Authenticated).Private();
    RADIR_METHOD(Internal_UserName).Private();
    RADIR_METHOD(Internal_UserID).Private();
    RADIR_METHOD(Internal_Underage).Private();
    RADIR_METHOD(Internal_UserImage).Private();
    RADIR_METHOD(Internal_LoadFriends).Private();
    RADIR_METHOD(Internal_LoadAchievementDescriptions).Private();
    RADIR_METHOD(Internal_LoadAchievements).Private();
    RADIR_METHOD(Internal_ReportProgress).Private();
    RADIR_METHOD(Internal_ReportScore).Private();
    RADIR_METHOD(Internal_LoadScores).Private();
    RADIR_METHOD(Internal_ShowAchievementsUI).Private();
    RADIR_METHOD(Internal_ShowLeaderboardUI).Private();
    RADIR_METHOD(Internal_LoadUsers).Private();
    RADIR_METHOD(Internal_ResetAllAchievements).Private();
    RADIR_METHOD(Internal_ShowDefaultAchievementBanner).Private();
    RADIR_METHOD(Internal_ShowSpecificLeaderboardUI).Private();
}
} // namespace RadirEngine::SocialPlatforms::GameCenter

#undef RADIR_GC_PLATFORM
