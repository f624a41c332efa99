/*
 * Passes the game's service requests to the native kit and handles the JSON texts that come back.
 * Requests return at once; their outcome arrives later in the Handler methods, which update the
 * cache, raise events or call a waiting callback. Leaderboard callbacks wait in two maps, one per
 * kind of query, keyed by leaderboard id. Failed scores go into the cache, are written to disk and
 * are sent again at the next sign-in. Awake must have run before any handler, since it creates the
 * maps and the cache.
 */
#include "Game/Services/Kit/GameCenterManager.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Progress/BinarySave.h"
#include "Game/Services/Json/JsonArray.h"
#include "Game/Services/Json/JsonText.h"
#include "Game/Services/Kit/CachedLeaderboardSource.h"
#include "Game/Services/Kit/GameCenterServiceClient.h"
#include "Game/Services/Kit/KitNames.h"
#include "NativeKits/NativeKitEntries.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace Game::Kit
{
namespace
{
bool IsNullOrEmpty(const managed::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

JsonNode* Entry(JsonNode* node, const char* key)
{
    return node->get_Item(managed::String::NewFromUTF8(key));
}

// The kit's texts go to its entries as UTF-8 copies that live for the call.
std::string Utf8(const managed::String* text)
{
    return text != nullptr ? text->ToUTF8() : std::string();
}
} // namespace

// Nothing is returned to the caller: a failure shows up later in ReportScoreHandler, which keeps
// the score for another try. A null or empty id is dropped here without a report.
void GameCenterManager::ReportScore(managed::String* leaderboardId, int32_t score)
{
    if (IsNullOrEmpty(leaderboardId))
        return;
    QVGameCenterReportScore(Utf8(leaderboardId).c_str(), score);
}

void GameCenterManager::ReportAchievement(managed::String* achievementId, float percent)
{
    if (IsNullOrEmpty(achievementId))
        return;
    QVGameCenterReportAchievement(Utf8(achievementId).c_str(), percent);
}

void GameCenterManager::ShowGameCenter()
{
    QVGameCenterShowGameCenter();
}

// Unlike the reports, this doesn't stop at a null id; the kit is then given an empty text.
void GameCenterManager::ShowLeaderboard(managed::String* leaderboardId)
{
    QVGameCenterShowLeaderboard(Utf8(leaderboardId).c_str());
}

void GameCenterManager::LoadAchievements()
{
    QVGameCenterLoadAchievements();
}

void GameCenterManager::ResetAchievements()
{
    QVGameCenterResetAchievements();
}

// May be null, in which case LoadCache reads nothing and SaveCache writes nothing.
managed::String* GameCenterManager::CachePath()
{
    return BinarySave::PersistentFilePath(kCacheFileName);
}

GameCenterCache* GameCenterManager::LoadCache()
{
    managed::String* path = CachePath();
    return path != nullptr ? BinarySave::Load<GameCenterCache>(path) : nullptr;
}

void GameCenterManager::SaveCache(GameCenterCache* toSave)
{
    if (managed::String* path = CachePath())
        BinarySave::Save(path, toSave);
}

void GameCenterManager::Awake()
{
    SingletonBehaviour::Awake();
    top3Callbacks = CallbackMap::New();
    aroundCallbacks = CallbackMap::New();
    cache = LoadCache();
    // A first run and an unreadable file both start with an empty cache, so the handlers can use
    // it without a check.
    if (cache == nullptr)
        cache = GameCenterCache::New();
    GameCenterServiceClient::Install();
    CachedLeaderboardSource::Install();
    // The kit starts last: the maps, the cache and both installed services must be ready for its
    // first answer.
    QVGameCenterInit();
}

void GameCenterManager::OnDestroy()
{
    GameCenterServiceClient::Uninstall();
    // This also fails the leaderboard loads still waiting, so their screens are released before
    // the object goes.
    CachedLeaderboardSource::Uninstall();
    SingletonBehaviour::OnDestroy();
}

void GameCenterManager::OnApplicationPause(bool paused)
{
    // Saved on pause as well as on quit, because a mobile system may end a paused app without any
    // further call.
    if (paused)
        SaveCache();
}

void GameCenterManager::OnApplicationQuit()
{
    SaveCache();
}

void GameCenterManager::SaveCache()
{
    SaveCache(cache);
}

void GameCenterManager::Register(
    CallbackMap* callbacks, managed::String* leaderboardId, LeaderboardScoresCallback* callback)
{
    CallbackList* list = nullptr;
    // The first request for a leaderboard creates its list; later ones append to the same list, so
    // several callers can wait for one leaderboard.
    if (!callbacks->TryGetValue(leaderboardId, list))
    {
        list = CallbackList::New();
        callbacks->set_Item(leaderboardId, list);
    }
    list->Add(callback);
}

void GameCenterManager::RetrieveTop3Scores(managed::String* leaderboardId, LeaderboardScoresCallback* callback)
{
    // The callback and the id are stored before the kit is asked, so the answer finds both however
    // soon it comes.
    Register(top3Callbacks, leaderboardId, callback);
    lastTop3Request = leaderboardId;
    QVGameCenterRetrieveTop3Scores(Utf8(leaderboardId).c_str());
}

void GameCenterManager::Retrieve3ScoresAroundCurrentPlayer(
    managed::String* leaderboardId, LeaderboardScoresCallback* callback)
{
    // Kept apart from the top-three callbacks, as both queries can be open for one leaderboard and
    // their answers must not be mixed up.
    Register(aroundCallbacks, leaderboardId, callback);
    lastAroundRequest = leaderboardId;
    QVGameCenterRetrieve3ScoresAroundCurrentPlayer(Utf8(leaderboardId).c_str());
}

// Cleared before the reports go out; the map is saved at once, so a score the kit takes is not
// resent after a crash, and one that fails again comes back through its answer.
void GameCenterManager::FlushPendingScores()
{
    GameCenterCache::ScoreMap* pending = cache->get_PendingScores();
    // With nothing pending, the sign-in causes no file write.
    if (pending == nullptr || pending->get_Count() == 0)
        return;
    // The copy is needed because the map is emptied before the reports go out, and because a
    // failing report writes to that same map through ReportScoreHandler, which must not happen
    // while it is being walked.
    auto* copy = GameCenterCache::ScoreMap::New();
    pending->ForEach([&](managed::String* id, int32_t score) { copy->set_Item(id, score); });
    cache->ClearPendingScores();
    SaveCache();
    copy->ForEach([](managed::String* id, int32_t score) { ReportScore(id, score); });
}

GameCenterCache::Progress* GameCenterManager::get_Achievements()
{
    // The cache is null until Awake has run; asking earlier raises a managed exception. A null
    // result, by contrast, means that no achievements have been loaded yet.
    if (cache == nullptr)
        managed::RaiseNullReference();
    return cache->get_Achievements();
}

void GameCenterManager::add_LocalPlayerAuthenticated(Handler* handler)
{
    // Combining returns the handler to keep, so the field has to be assigned again; the last
    // argument is true to add and false to remove, here and in the accessors below.
    LocalPlayerAuthenticated = CombinedHandler(LocalPlayerAuthenticated, handler, true);
}

void GameCenterManager::remove_LocalPlayerAuthenticated(Handler* handler)
{
    LocalPlayerAuthenticated = CombinedHandler(LocalPlayerAuthenticated, handler, false);
}

void GameCenterManager::add_LocalPlayerNotAuthenticated(Handler* handler)
{
    LocalPlayerNotAuthenticated = CombinedHandler(LocalPlayerNotAuthenticated, handler, true);
}

void GameCenterManager::remove_LocalPlayerNotAuthenticated(Handler* handler)
{
    LocalPlayerNotAuthenticated = CombinedHandler(LocalPlayerNotAuthenticated, handler, false);
}

void GameCenterManager::add_AchievementsLoaded(AchievementsHandler* handler)
{
    AchievementsLoaded = CombinedHandler(AchievementsLoaded, handler, true);
}

void GameCenterManager::remove_AchievementsLoaded(AchievementsHandler* handler)
{
    AchievementsLoaded = CombinedHandler(AchievementsLoaded, handler, false);
}

void GameCenterManager::LocalPlayerAuthenticatedHandler(managed::String*)
{
    // The flag is set and the pending scores are sent before anyone is told, so listeners already
    // see the signed-in state. The kit's text is not used.
    isAuthenticated = true;
    FlushPendingScores();
    if (LocalPlayerAuthenticated != nullptr)
        LocalPlayerAuthenticated->Invoke();
    GameServiceEvents::RaiseSignedIn();
}

void GameCenterManager::LocalPlayerNotAuthenticatedHandler(managed::String*)
{
    // Pending scores stay in the cache untouched and wait for a later sign-in.
    isAuthenticated = false;
    if (LocalPlayerNotAuthenticated != nullptr)
        LocalPlayerNotAuthenticated->Invoke();
    GameServiceEvents::RaiseSignedOut();
}

void GameCenterManager::ReportScoreHandler(managed::String* text)
{
    JsonNode* answer = JsonText::Parse(text);
    // An answer that parses to nothing raises an exception here, unlike in Answer, which reports
    // the error to a waiting callback.
    if (answer == nullptr)
        managed::RaiseNullReference();
    // Zero means the score was taken and there is nothing to keep; any other number makes it
    // pending.
    if (Entry(answer, "error")->get_IntValue() == 0)
        return;
    cache->SetPendingScore(Entry(answer, "leaderboardID")->get_Value(), Entry(answer, "score")->get_IntValue());
    // Kept on disk at once: a pending score must survive the player killing the game.
    SaveCache();
}

void GameCenterManager::LoadAchievementsHandler(managed::String* text)
{
    JsonNode* answer = JsonText::Parse(text);
    JsonNode* list = answer != nullptr ? answer->GetArray() : nullptr;
    // Only a missing array raises; an empty one is a valid answer and gives an array of length 0,
    // which differs from the null of a cache that never loaded any.
    if (list == nullptr)
        managed::RaiseNullReference();
    const int32_t count = list->get_Count();
    auto* loaded = GameCenterCache::Progress::New(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        JsonNode* item = list->get_Item(i);
        loaded->Data()[i] = AchievementProgress::New(
            Entry(item, "identifier")->get_Value(), Entry(item, "percentComplete")->get_FloatValue());
    }
    // Stored before the event, so a listener that reads get_Achievements sees the new array. It
    // reaches the disk with the next SaveCache, not here.
    cache->set_Achievements(loaded);
    if (AchievementsLoaded != nullptr)
        AchievementsLoaded->Invoke(loaded);
}

// Rows without an array give an empty result rather than null, so callbacks can read the length
// directly.
LeaderboardScoresCallback::Items* GameCenterManager::ItemsOf(JsonNode* rows)
{
    JsonNode* list = rows->GetArray();
    const int32_t count = list != nullptr ? list->get_Count() : 0;
    auto* items = LeaderboardScoresCallback::Items::New(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        JsonNode* row = list->get_Item(i);
        // The kit sends the local-player mark as a number, and anything but 0 counts as true.
        items->Data()[i] = LeaderboardItem::New(Entry(row, "playerDisplayName")->get_Value(),
            Entry(row, "score")->get_IntValue(), Entry(row, "formattedScore")->get_Value(),
            Entry(row, "isLocalPlayer")->get_IntValue() != 0, Entry(row, "rank")->get_IntValue());
    }
    return items;
}

// Common end of both leaderboard queries: reads the kit's text, finds the callback waiting for
// that leaderboard and calls it once. The map and the last request passed in must belong to the
// same kind of query.
void GameCenterManager::Answer(CallbackMap* callbacks, managed::String* lastRequest, managed::String* text)
{
    JsonNode* answer = nullptr;
    try
    {
        // A parse exception is swallowed and leaves the answer null, so broken text and empty text
        // take the same path below.
        answer = JsonText::Parse(text);
    }
    catch (const managed::ThrownException&)
    {
    }
    // These defaults serve the unreadable case: the id falls back to the latest request and the
    // error stays set. A readable answer replaces both.
    managed::String* id = lastRequest;
    bool error = true;
    LeaderboardScoresCallback::Items* global = nullptr;
    LeaderboardScoresCallback::Items* friends = nullptr;
    if (answer == nullptr)
    {
        // At most the first 200 bytes of the text go into the log.
        const std::string shown = text != nullptr ? text->ToUTF8().substr(0, 200) : std::string();
        RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(kUnreadableAnswerWarning + shown));
        // Even a failed answer hands the callback two arrays, both empty.
        global = LeaderboardScoresCallback::Items::New(0);
        friends = LeaderboardScoresCallback::Items::New(0);
    }
    else
    {
        error = Entry(answer, "error")->get_IntValue() != 0;
        id = Entry(answer, "leaderboardID")->get_Value();
        global = ItemsOf(Entry(answer, "globalScores"));
        friends = ItemsOf(Entry(answer, "friendScores"));
    }
    CallbackList* list = nullptr;
    // Lists stay in the map after their last callback is removed, so a found list can be empty and
    // its count has to be tested too.
    if (id == nullptr || !callbacks->TryGetValue(id, list) || list->get_Count() == 0)
    {
        // An unreadable answer has already been logged above and gets no second warning.
        if (answer != nullptr)
            RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(kNoCallbackWarning + Utf8(id)));
        return;
    }
    // Last in, first out: the kit's answers carry no request number.
    LeaderboardScoresCallback* callback = list->get_Item(list->get_Count() - 1);
    // Removed before the call, so the callback may ask for the same leaderboard again without its
    // new entry being the one taken off. With two waiting, index 1 gets the first answer and index
    // 0 the next.
    list->RemoveAt(list->get_Count() - 1);
    callback->Invoke(error, id, global, friends);
}

void GameCenterManager::RetrieveTop3ScoresInLeaderboardHandler(managed::String* text)
{
    Answer(top3Callbacks, lastTop3Request, text);
}

void GameCenterManager::Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler(managed::String* text)
{
    Answer(aroundCallbacks, lastAroundRequest, text);
}

using Self = GameCenterManager;

// The Handler methods have no caller in this class; the kit's answers reach them through the names
// registered here, so renaming one would cut it off from its answers.
RADIR_MANAGED_CLASS(GameCenterManager, SingletonBehaviour<GameCenterManager>, kKitNamespace, "GameCenterManager")
{
    RADIR_FIELD(top3Callbacks).Private();
    RADIR_FIELD(aroundCallbacks).Private();
    RADIR_FIELD(cache).Private();
    RADIR_FIELD(isAuthenticated).Private();
    RADIR_FIELD(LocalPlayerAuthenticated).Private();
    RADIR_FIELD(LocalPlayerNotAuthenticated).Private();
    RADIR_FIELD(AchievementsLoaded).Private();
    RADIR_FIELD(lastTop3Request).Private();
    RADIR_FIELD(lastAroundRequest).Private();
    RADIR_METHOD(ReportScore);
    RADIR_METHOD(ReportAchievement);
    RADIR_METHOD(ShowGameCenter);
    RADIR_METHOD(ShowLeaderboard);
    RADIR_METHOD(LoadAchievements);
    RADIR_METHOD(ResetAchievements);
    RADIR_METHOD(LoadCache);
    // SaveCache has a static form that takes a cache and an instance form without arguments; the
    // casts pick which one each registration means.
    RADIR_METHOD_AS("SaveCache", static_cast<void (*)(GameCenterCache*)>(&Self::SaveCache));
    RADIR_METHOD_AS("SaveCache", static_cast<void (Self::*)()>(&Self::SaveCache));
    RADIR_METHOD(Awake);
    RADIR_METHOD(OnDestroy);
    RADIR_METHOD(OnApplicationPause);
    RADIR_METHOD(OnApplicationQuit);
    RADIR_METHOD(RetrieveTop3Scores);
    RADIR_METHOD(Retrieve3ScoresAroundCurrentPlayer);
    RADIR_METHOD(FlushPendingScores);
    RADIR_METHOD(get_IsAuthenticated);
    RADIR_METHOD(get_Achievements);
    RADIR_METHOD(add_LocalPlayerAuthenticated);
    RADIR_METHOD(remove_LocalPlayerAuthenticated);
    RADIR_METHOD(add_LocalPlayerNotAuthenticated);
    RADIR_METHOD(remove_LocalPlayerNotAuthenticated);
    RADIR_METHOD(add_AchievementsLoaded);
    RADIR_METHOD(remove_AchievementsLoaded);
    RADIR_METHOD(LocalPlayerAuthenticatedHandler);
    RADIR_METHOD(LocalPlayerNotAuthenticatedHandler);
    RADIR_METHOD(ReportScoreHandler);
    RADIR_METHOD(LoadAchievementsHandler);
    RADIR_METHOD(RetrieveTop3ScoresInLeaderboardHandler);
    RADIR_METHOD(Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler);
}
} // namespace Game::Kit
