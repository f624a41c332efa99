#include "Game/Flow/Results/ResultsServices.h"

#include "Platform/AppKit/UsageAnalyticsLog.h"

namespace Game
{
namespace
{
UsageAnalytics* g_Analytics = nullptr;
GameplayRecording* g_Recording = nullptr;
LeaderboardSource* g_Leaderboards = nullptr;
} // namespace

void UsageAnalytics::LogEvent(const std::string& name, const Parameters& parameters)
{
    LogUsageEvent(name, parameters);
}

UsageAnalytics& GetUsageAnalytics()
{
    static UsageAnalytics s_Default;
    return g_Analytics != nullptr ? *g_Analytics : s_Default;
}

void SetUsageAnalytics(UsageAnalytics* analytics)
{
    g_Analytics = analytics;
}

GameplayRecording& GetGameplayRecording()
{
    static GameplayRecording s_Default;
    return g_Recording != nullptr ? *g_Recording : s_Default;
}

void SetGameplayRecording(GameplayRecording* recording)
{
    g_Recording = recording;
}

LeaderboardSource& GetLeaderboardSource()
{
    static LeaderboardSource s_Default;
    return g_Leaderboards != nullptr ? *g_Leaderboards : s_Default;
}

void SetLeaderboardSource(LeaderboardSource* source)
{
    g_Leaderboards = source;
}
} // namespace Game
