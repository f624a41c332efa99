/*
 * Keeps the analytics, recording and leaderboard clients in file-local slots, which the getters
 * read and the setters fill.
 */
#include "Game/Flow/Results/ResultsServices.h"

#include "Game/Flow/ServiceSlot.h"

namespace Game
{
namespace
{
// Each client has its own slot, so installing or removing one leaves the other two as they were.
ServiceSlot<UsageAnalytics> g_Analytics;
ServiceSlot<GameplayRecording> g_Recording;
ServiceSlot<LeaderboardSource> g_Leaderboards;
} // namespace

UsageAnalytics& GetUsageAnalytics()
{
    return g_Analytics.Get();
}

void SetUsageAnalytics(UsageAnalytics* analytics)
{
    g_Analytics.Set(analytics);
}

GameplayRecording& GetGameplayRecording()
{
    return g_Recording.Get();
}

void SetGameplayRecording(GameplayRecording* recording)
{
    g_Recording.Set(recording);
}

LeaderboardSource& GetLeaderboardSource()
{
    return g_Leaderboards.Get();
}

void SetLeaderboardSource(LeaderboardSource* source)
{
    g_Leaderboards.Set(source);
}
} // namespace Game
