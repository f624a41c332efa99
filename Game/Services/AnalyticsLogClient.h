#pragma once

#include "Game/Flow/Results/ResultsServices.h"

namespace Game
{
// The game's usage-analytics client on this platform: each event one line of the platform's
// analytics log in the Library folder.
class AnalyticsLogClient : public UsageAnalytics
{
public:
    static void Install();

    void LogEvent(const std::string& name, const Parameters& parameters) override;
};
} // namespace Game
