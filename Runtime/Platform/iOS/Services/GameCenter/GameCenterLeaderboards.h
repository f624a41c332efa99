#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <string>

// Scores, leaderboard queries for script GcLeaderboard objects, and the service's own views.
// Main thread; the service's completions reach it through the application's main queue.
void ReportGameCenterScore(int64_t score, const std::string& leaderboardID);
// The top score of a board over all time, answered to the platform class.
void LoadGameCenterTopScore(const std::string& leaderboardID);
void LoadLeaderboardScores(ScriptingObjectPtr gcLeaderboard, const std::string& category, int32_t from,
    int32_t count, int32_t playerScope, int32_t timeScope);
void LoadLeaderboardScoresWithUsers(
    ScriptingObjectPtr gcLeaderboard, const std::string& category, int32_t timeScope, ScriptingArrayPtr userIDs);
bool IsLeaderboardQueryLoading(ScriptingObjectPtr gcLeaderboard);
void DisposeLeaderboardQuery(ScriptingObjectPtr gcLeaderboard);
// The service's view on its achievements (view state 1) or leaderboards (0) page; focus goes while
// it is up.
void ShowGameCenterView(int viewState, const std::string& leaderboardID, int32_t timeScope);
