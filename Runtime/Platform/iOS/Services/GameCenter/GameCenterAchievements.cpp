/*
 * Loads achievements and their descriptions from the game service, reports progress, and passes
 * the results to the managed GameCenter platform. Requests start on the main thread; each
 * completion is sent to the main queue before it touches the cache or the scripting side. Progress
 * reports are judged against a cache of known percentages, so a first report without a cache loads
 * the achievements before it goes out. When there is no service, the load, report and reset
 * requests return without any callback.
 */
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterAchievements.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/GameService/GameService.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterCallbacks.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterRecords.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterState.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// The achievements as last loaded or reported, by identifier; none until the first load or
// report. Main thread.
std::optional<std::map<std::string, GameAchievement>> gAchievementProgressCache;
// Copied into an achievement when it is reported, so a change affects later reports only.
bool gShowCompletionBanner = false;

ScriptingStringPtr AchievementText(const std::string& text)
{
    return ScriptingStringNewLength(text.data(), text.size());
}

// Replaces the whole cache. An empty list still leaves a cache in existence, so later reports
// don't load again; of two entries with one identifier the last stays.
void FillAchievementCache(const std::vector<GameAchievement>& achievements)
{
    gAchievementProgressCache.emplace();
    for (const GameAchievement& achievement : achievements)
        (*gAchievementProgressCache)[achievement.identifier] = achievement;
}

// Answers the script with 1 for success or 0 for failure once the service has completed.
void ReportSingleAchievement(const GameAchievement& achievement)
{
    GetGameCenterService()->ReportAchievement(achievement,
        [](GameServiceError error)
        {
            DispatchToMainQueue([failed = error.has_value()]
                { QueueGameCenterCallback("ProgressCallbackWrapper", failed ? 0 : 1); });
        });
}

// Needs an existing cache; ReportGameCenterProgress makes sure of it on both of its paths.
void ReportProgressWithCache(const std::string& identifier, double progress)
{
    auto found = gAchievementProgressCache->find(identifier);
    if (found != gAchievementProgressCache->end())
    {
        GameAchievement& cached = found->second;
        // Only real progress goes out. With 40 cached, a report of 40 or 30 is answered with 0 and
        // a report of 55 is sent; once 100 is cached everything is refused. The negated comparison
        // also refuses a NaN.
        if (cached.percentComplete >= 100.0 || !(progress > cached.percentComplete))
        {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        // The cache is raised before the service answers, so another report made in the meantime
        // is compared with this value.
        cached.percentComplete = progress;
        cached.showsCompletionBanner = gShowCompletionBanner;
        ReportSingleAchievement(cached);
        return;
    }
    // An identifier the cache doesn't know has nothing to be compared with, so its first report is
    // sent whatever its value.
    GameAchievement created;
    created.identifier = identifier;
    created.percentComplete = progress;
    created.showsCompletionBanner = gShowCompletionBanner;
    (*gAchievementProgressCache)[identifier] = created;
    ReportSingleAchievement(created);
}

// Announces the count, fills each slot by index, then loads the images one by one. The final
// callback waits until every image request has been answered.
void DeliverAchievementDescriptions(const std::vector<GameAchievementDescription>& descriptions)
{
    const int32_t count = int32_t(descriptions.size());
    CallGameCenterPlatform("ClearAchievementDescriptions", count);
    // With no descriptions no image completion will ever run, so the final callback has to be
    // queued here.
    if (count == 0)
    {
        QueueGameCenterCallbackNoArgs("TriggerAchievementDescriptionCallback");
        return;
    }
    // Shared by all the image completions and outlives this function. It is changed only in
    // main-queue work, so it needs no lock.
    auto arrived = std::make_shared<int32_t>(0);
    for (int32_t i = 0; i < count; ++i)
    {
        const GameAchievementDescription& description = descriptions[size_t(i)];
        GcAchievementDescriptionData record {};
        record.identifier = AchievementText(description.identifier);
        record.title = AchievementText(description.title);
        record.achievedDescription = AchievementText(description.achievedDescription);
        record.unachievedDescription = AchievementText(description.unachievedDescription);
        record.hidden = description.hidden ? 1 : 0;
        record.points = description.maximumPoints;
        CallGameCenterPlatformWithRecord("SetAchievementDescription", &record, i);
        GetGameCenterService()->LoadDescriptionImage(description,
            [i, count, arrived](std::string png, GameServiceError error)
            {
                DispatchToMainQueue(
                    [i, count, arrived, png = std::move(png), failed = error.has_value()]
                    {
                        // A failed image counts too, or the final callback would never come. With
                        // three descriptions answered in the order 2, 0, 1 and image 0 failing,
                        // the counter still reaches 3 and the callback follows the last answer.
                        ++*arrived;
                        if (!failed)
                            CallGameCenterPlatform("SetAchievementDescriptionImage", UIImageToTexture(png), i);
                        if (*arrived == count)
                            QueueGameCenterCallbackNoArgs("TriggerAchievementDescriptionCallback");
                    });
            });
    }
}

// The script gets its callback either way: on an error the array is empty and the cache keeps what
// it held.
void DeliverAchievements(const std::vector<GameAchievement>& achievements, const GameServiceError& error)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (error)
        SystemLog("Failed to load achievements %s\n", error->c_str());
    const size_t count = error ? 0 : achievements.size();
    ScriptingArrayPtr array = ScriptingArrayNew(core.gcAchievementData, sizeof(GcAchievementData), uint32_t(count));
    if (!error)
        FillAchievementCache(achievements);
    // The null check skips the filling when the array could not be created.
    for (size_t i = 0; i < count && array != nullptr; ++i)
    {
        const GameAchievement& achievement = achievements[i];
        SystemLog("Nr %d: %s - %d - %s\n", int(i), achievement.identifier.c_str(), achievement.completed ? 1 : 0,
            DateDescription(achievement.lastReportedDate).c_str());
        auto* record = static_cast<GcAchievementData*>(ScriptingArrayElementPtr(array, uint32_t(i), sizeof(GcAchievementData)));
        record->identifier = AchievementText(achievement.identifier);
        record->percentCompleted = achievement.percentComplete;
        record->completed = achievement.completed ? 1 : 0;
        record->hidden = achievement.hidden ? 1 : 0;
        record->lastReportedDate = int32_t(achievement.lastReportedDate);
    }
    CallGameCenterPlatform("AchievementCallbackWrapper", array);
}
} // namespace

void LoadGameCenterAchievementDescriptions()
{
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    service->LoadAchievementDescriptions(
        [](std::vector<GameAchievementDescription> descriptions, GameServiceError error)
        {
            DispatchToMainQueue(
                [descriptions = std::move(descriptions), error]
                {
                    // A failure still ends in the trigger, so a waiting script gets its answer;
                    // the clear is queued ahead of it, with a count of 0.
                    if (error)
                    {
                        SystemLog("Failed to load achievement descriptions %s\n", error->c_str());
                        QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                        QueueGameCenterCallbackNoArgs("TriggerAchievementDescriptionCallback");
                        return;
                    }
                    DeliverAchievementDescriptions(descriptions);
                });
        });
}

void LoadGameCenterAchievements()
{
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    service->LoadAchievements(
        [](std::vector<GameAchievement> achievements, GameServiceError error)
        {
            DispatchToMainQueue([achievements = std::move(achievements), error]
                { DeliverAchievements(achievements, error); });
        });
}

// Reports at once when a cache exists; otherwise loads the stored achievements first and reports
// from the completion. The identifier is captured by value because the caller's string may be gone
// by then.
void ReportGameCenterProgress(const std::string& identifier, double progress)
{
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    if (gAchievementProgressCache)
    {
        ReportProgressWithCache(identifier, progress);
        return;
    }
    service->LoadAchievements(
        [identifier, progress](std::vector<GameAchievement> achievements, GameServiceError error)
        {
            DispatchToMainQueue(
                [identifier, progress, achievements = std::move(achievements), failed = error.has_value()]
                {
                    // A report that cannot see the stored progress fails instead of never
                    // answering.
                    if (failed)
                    {
                        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
                        return;
                    }
                    // Another load may have filled the cache meanwhile. If reports of 30 and 50
                    // for one achievement both started loads, the first fills the cache and raises
                    // it to 30; refilling it for the second would lose that 30.
                    if (!gAchievementProgressCache)
                        FillAchievementCache(achievements);
                    ReportProgressWithCache(identifier, progress);
                });
        });
}

// The callback carries 1 when the service reset the achievements and 0 when it failed.
void ResetGameCenterAchievements()
{
    GameService* service = GetGameCenterService();
    if (service == nullptr)
        return;
    service->ResetAchievements(
        [](GameServiceError error)
        {
            DispatchToMainQueue([failed = error.has_value()]
                { QueueGameCenterCallback("TriggerResetAchievementCallback", failed ? 0 : 1); });
        });
}

void SetShowCompletionBanner(bool show)
{
    gShowCompletionBanner = show;
}

// Drops the cache itself rather than emptying it, so the next report loads from the service again.
void ClearAchievementProgressCache()
{
    gAchievementProgressCache.reset();
}
