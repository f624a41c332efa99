/*
 * Reports scores, loads leaderboard scores and shows the service's own views, turning the answers
 * into script calls. A load for a script leaderboard puts a fresh native record into the object,
 * sends the request and, back on the main queue, fills the object through its own setters before
 * it queues the callback. A top-score load has no such object and hands its array straight to the
 * platform class. Without a service, no request is sent and no callback follows.
 */
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterLeaderboards.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/GameService/GameService.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterCallbacks.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterRecords.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterState.h"
#include "Runtime/Player/ApplicationPause.h"

#include <memory>
#include <vector>

namespace
{
// What a load in flight shares with the script object's record, which Dispose may free first.
struct LeaderboardLoad
{
    // Set just before the request goes out and cleared on the main queue just before delivery, so
    // a setter that asks during delivery already sees the load as finished.
    bool loading = false;
};

// The native record of one script GcLeaderboard, in the object's first field.
struct LeaderboardQuery
{
    GameLeaderboardQuery query;
    // The pending completion holds a second reference, so disposing of or replacing the record in
    // mid-load leaves the flag valid. Each record has its own flag, so a late answer to an earlier
    // query cannot clear the state of a newer one.
    std::shared_ptr<LeaderboardLoad> load = std::make_shared<LeaderboardLoad>();
};

ScriptingStringPtr LeaderboardText(const std::string& text)
{
    return ScriptingStringNewLength(text.data(), text.size());
}

void FillScoreData(GcScoreData& record, const GameScore& score)
{
    record.category = LeaderboardText(score.leaderboardID);
    // The script record holds the 64-bit score in two halves. 5000000000 becomes low 705032704 and
    // high 1; -1 becomes low 4294967295 and high -1, so the sign lives in the high half.
    record.valueLow = uint32_t(uint64_t(score.value));
    record.valueHigh = int32_t(uint64_t(score.value) >> 32);
    record.date = int32_t(score.date);
    record.formattedValue = LeaderboardText(score.formattedValue);
    record.playerID = LeaderboardText(score.playerID);
    record.rank = score.rank;
}

// Calls the named method of the script leaderboard object when the arguments fit it.
template<class AddArguments> void CallLeaderboardMethod(ScriptingObjectPtr board, const char* name, AddArguments&& add)
{
    // The method is looked up on the object's own class, so the board must not be null here.
    ScriptingInvocation invocation(ScriptingObjectGetClass(board), name);
    invocation.object = board;
    add(invocation.arguments);
    InvokeIfArgumentsMatch(invocation);
}

// Has two ways to answer. With a board, an error queues 0 and calls no setter, while success calls
// the setters and then queues 1. Without a board, the platform class gets the array at once, and
// after an error that array is empty.
void DeliverLeaderboardScores(const GameLeaderboardResult& result, const GameServiceError& error, ScriptingObjectPtr board)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    // An error counts as no scores, even if the result carries some.
    const size_t count = error ? 0 : result.scores.size();
    ScriptingArrayPtr scores = ScriptingArrayNew(core.gcScoreData, sizeof(GcScoreData), uint32_t(count));
    if (error)
    {
        SystemLog("Failed to load scores %s\n", error->c_str());
        if (board != nullptr)
        {
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
            return;
        }
    }
    for (size_t i = 0; i < count && scores != nullptr; ++i)
    {
        const GameScore& score = result.scores[i];
#ifndef NDEBUG
        // Names players: kept out of release logs.
        SystemLog("Nr %d: %s - %s - %s\n", int(i), score.playerID.c_str(), score.formattedValue.c_str(),
            DateDescription(score.date).c_str());
#endif
        // Writes straight into the array's element, so nothing has to be stored back afterwards.
        FillScoreData(*static_cast<GcScoreData*>(ScriptingArrayElementPtr(scores, uint32_t(i), sizeof(GcScoreData))),
            score);
    }
    if (board == nullptr)
    {
        CallGameCenterPlatform("ScoreLoaderCallbackWrapper", scores);
        return;
    }
    // The setters run at once while the final callback waits in the queue, so the script finds
    // scores, range and title in place when it is told of success.
    CallLeaderboardMethod(board, "SetScores", [scores](ManagedCallArgs& arguments) { arguments.AddArray(scores); });
    // Without a local score the setter is not called, and the object keeps what it had.
    if (result.localPlayerScore)
    {
        GcScoreData local {};
        FillScoreData(local, *result.localPlayerScore);
        CallLeaderboardMethod(board, "SetLocalScore", [&local](ManagedCallArgs& arguments) { arguments.AddStruct(&local); });
    }
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    ScriptingObjectPtr maxRange = ScriptingValueBox(common.uInt32, &result.maxRange);
    // The boxed value crosses as its value: the method takes an unsigned int.
    CallLeaderboardMethod(board, "SetMaxRange",
        [maxRange](ManagedCallArgs& arguments) { arguments.AddStruct(ScriptingObjectUnbox(maxRange)); });
    ScriptingStringPtr title = LeaderboardText(result.title);
    CallLeaderboardMethod(board, "SetTitle", [title](ManagedCallArgs& arguments) { arguments.AddObject(title); });
    QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
}

// The object stays alive, through a pinned handle, until its answer was delivered.
void StartLeaderboardLoad(const GameLeaderboardQuery& query, ScriptingObjectPtr board, std::shared_ptr<LeaderboardLoad> load)
{
    // Leaving before the handle and the flag are set means that, without a service, nothing stays
    // pinned and the query does not look busy.
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    // Zero stands for a load without a board; the completion tests for it before using or freeing
    // the handle.
    const ScriptingGCHandle handle = board != nullptr ? ScriptingGCHandleNewPinned(board) : 0;
    if (load != nullptr)
        load->loading = true;
    // The completion captures the handle and the shared flag by value, never the native record,
    // which may be deleted before the answer comes.
    service->LoadScores(query,
        [handle, load](GameLeaderboardResult result, GameServiceError error)
        {
            DispatchToMainQueue(
                [handle, load, result = std::move(result), error]
                {
                    if (load != nullptr)
                        load->loading = false;
                    // The board is reached through the handle, which is freed only after delivery;
                    // freeing it earlier would let the object be collected in between.
                    ScriptingObjectPtr target = handle != 0 ? ScriptingGCHandleGetTarget(handle) : nullptr;
                    DeliverLeaderboardScores(result, error, target);
                    if (handle != 0)
                        ScriptingGCHandleFree(handle);
                });
        });
}

// Raises a script null reference for a null board, then deletes the former record and stores a new
// one in its slot. A load already in flight is not cancelled: its answer still reaches the same
// object.
LeaderboardQuery* ReplaceLeaderboardQuery(ScriptingObjectPtr board)
{
    void** slot = ScriptingHandleSlot(RaiseNullReferenceIfNull(board));
    delete static_cast<LeaderboardQuery*>(*slot);
    auto* record = new LeaderboardQuery();
    *slot = record;
    return record;
}
} // namespace

void ReportGameCenterScore(int64_t score, const std::string& leaderboardID)
{
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    GameScore report;
    report.leaderboardID = leaderboardID;
    report.value = score;
    service->ReportScore(report,
        [](GameServiceError error)
        {
            // Just the outcome crosses to the main queue, where the script is answered with 1 for
            // success or 0 for failure.
            DispatchToMainQueue([failed = error.has_value()]
                { QueueGameCenterCallback("ScoreCallbackWrapper", failed ? 0 : 1); });
        });
}

void LoadGameCenterTopScore(const std::string& leaderboardID)
{
    GameLeaderboardQuery query;
    // Asks for one row starting at rank 1. With no board and no flag to pass, the answer goes to
    // ScoreLoaderCallbackWrapper.
    query.leaderboardID = leaderboardID;
    query.timeScope = 2;
    query.from = 1;
    query.count = 1;
    StartLeaderboardLoad(query, nullptr, nullptr);
}

void LoadLeaderboardScores(ScriptingObjectPtr gcLeaderboard, const std::string& category, int32_t from,
    int32_t count, int32_t playerScope, int32_t timeScope)
{
    LeaderboardQuery* record = ReplaceLeaderboardQuery(gcLeaderboard);
    record->query.leaderboardID = category;
    record->query.from = from;
    record->query.count = count;
    record->query.playerScope = playerScope;
    record->query.timeScope = timeScope;
    StartLeaderboardLoad(record->query, gcLeaderboard, record->load);
}

// Asks about the named players instead of a caller-chosen range: the range is fixed at 10 rows
// from rank 1 and the player scope at 0. A null array gives an empty player list.
void LoadLeaderboardScoresWithUsers(
    ScriptingObjectPtr gcLeaderboard, const std::string& category, int32_t timeScope, ScriptingArrayPtr userIDs)
{
    LeaderboardQuery* record = ReplaceLeaderboardQuery(gcLeaderboard);
    const uint32_t count = userIDs != nullptr ? ScriptingArrayGetLength(userIDs) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* id = static_cast<ScriptingStringPtr>(ScriptingArrayGetRef(userIDs, i));
        // A null element becomes an empty ID rather than being skipped, so the list keeps the
        // array's length.
        record->query.playerIDs.emplace_back(id != nullptr ? ScriptingStringToUTF8(id).c_str() : "");
    }
    record->query.leaderboardID = category;
    record->query.from = 1;
    record->query.count = 10;
    record->query.playerScope = 0;
    record->query.timeScope = timeScope;
    StartLeaderboardLoad(record->query, gcLeaderboard, record->load);
}

// Answers false for a null object, for one that has no record yet and for one already disposed of.
bool IsLeaderboardQueryLoading(ScriptingObjectPtr gcLeaderboard)
{
    if (gcLeaderboard == nullptr)
        return false;
    auto* record = static_cast<LeaderboardQuery*>(*ScriptingHandleSlot(gcLeaderboard));
    return record != nullptr && record->load->loading;
}

void DisposeLeaderboardQuery(ScriptingObjectPtr gcLeaderboard)
{
    if (gcLeaderboard == nullptr)
        return;
    void** slot = ScriptingHandleSlot(gcLeaderboard);
    // Clearing the slot makes a second call harmless, since deleting null does nothing. A load in
    // flight keeps its own handle and flag and still delivers its answer.
    delete static_cast<LeaderboardQuery*>(*slot);
    *slot = nullptr;
}

void ShowGameCenterView(int viewState, const std::string& leaderboardID, int32_t timeScope)
{
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    // Focus is taken away only once a service is known to exist, because the view's closing is
    // what gives it back.
    NotifyApplicationFocus(false);
    service->ShowView(viewState, leaderboardID, timeScope,
        [] { DispatchToMainQueue([] { NotifyApplicationFocus(true); }); });
}
