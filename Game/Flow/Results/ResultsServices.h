#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Game
{
// The usage-analytics client as the results screen uses it: one event with text parameters. The
// platform's client is installed by the host; the default drops every event.
class UsageAnalytics
{
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    virtual ~UsageAnalytics() = default;
    virtual void LogEvent(const std::string& name, const Parameters& parameters)
    {
        (void)name;
        (void)parameters;
    }
};

// The gameplay video-recording client: metadata on the current recording and playback of the last
// one. The host installs the recorder's; the default has no recording and drops every call.
class GameplayRecording
{
public:
    virtual ~GameplayRecording() = default;
    virtual bool HasRecording() const { return false; }
    virtual void SetMetadata(const std::string& key, const std::string& value)
    {
        (void)key;
        (void)value;
    }
    virtual void SetMetadata(const std::string& key, double value)
    {
        (void)key;
        (void)value;
    }
    virtual void PlayLastRecording() { }
};

// The clients the game uses: the installed ones, else the defaults. Main thread only; the caller
// keeps an installed client alive while it is installed (null puts the default back).
UsageAnalytics& GetUsageAnalytics();
void SetUsageAnalytics(UsageAnalytics* analytics);
GameplayRecording& GetGameplayRecording();
void SetGameplayRecording(GameplayRecording* recording);

// One leaderboard line as the game service answers it. Names are UTF-16 as the service keeps
// them, possibly with markup or lone surrogates.
struct LeaderboardLine
{
    int32_t rank = 0;
    std::u16string name;
    std::u16string score;
    bool isLocalPlayer = false;
};

// The two lists of a leaderboard (everyone, friends); none when the load failed.
using LeaderboardLists = std::optional<std::pair<std::vector<LeaderboardLine>, std::vector<LeaderboardLine>>>;

// Loads the scores of a leaderboard from the game service; the default answers a failure at once.
class LeaderboardSource
{
public:
    virtual ~LeaderboardSource() = default;
    virtual void Load(const std::string& leaderboardId, std::function<void(LeaderboardLists)> done)
    {
        (void)leaderboardId;
        done(std::nullopt);
    }
};
LeaderboardSource& GetLeaderboardSource();
void SetLeaderboardSource(LeaderboardSource* source);
} // namespace Game
