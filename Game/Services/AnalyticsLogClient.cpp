/*
 * Passes the game's usage events unchanged to the platform's analytics log.
 */
#include "Game/Services/AnalyticsLogClient.h"

#include "Platform/AppKit/UsageAnalyticsLog.h"

namespace Game
{
void AnalyticsLogClient::Install()
{
    // Static because its address is handed over and must outlive this call.
    static AnalyticsLogClient client;
    SetUsageAnalytics(&client);
}

void AnalyticsLogClient::LogEvent(const std::string& name, const Parameters& parameters)
{
    LogUsageEvent(name, parameters);
}
} // namespace Game
