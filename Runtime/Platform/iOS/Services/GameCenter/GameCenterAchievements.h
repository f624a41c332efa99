#pragma once

#include <string>

// Achievement descriptions, achievements, progress reports with their cache, and the reset.
// Main thread; the service's completions reach it through the application's main queue.
void LoadGameCenterAchievementDescriptions();
void LoadGameCenterAchievements();
void ReportGameCenterProgress(const std::string& identifier, double progress);
void ResetGameCenterAchievements();
void SetShowCompletionBanner(bool show);
// Forgets the cached progress (tests).
void ClearAchievementProgressCache();
