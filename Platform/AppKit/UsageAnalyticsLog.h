#pragma once

#include <string>
#include <utility>
#include <vector>

// The usage-analytics stand-in: each event is appended as one JSON line,
//     {"event":"<name>","parameters":{"<key>":"<value>",...}}
// to "analytics.jsonl" in the player's Library folder (made when missing). Nothing is sent
// anywhere. An event that cannot be written is skipped (false). Main thread only.
bool LogUsageEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters);
// Where the events go; empty when no player data folder is known.
std::string GetUsageAnalyticsPath();
// The JSON string literal of UTF-8 text, quotes included.
std::string QuoteJsonString(const std::string& text);
