#pragma once

#include <string>

namespace Game
{
// The game service's own views as the menus open them: the leaderboards page, or one leaderboard.
// The game-service glue installs its own; the default opens nothing.
class GameServiceViews
{
public:
    virtual ~GameServiceViews() = default;
    virtual void ShowLeaderboards() { }
    virtual void ShowLeaderboard(const std::string& leaderboardId) { (void)leaderboardId; }
};

// The news and cross-promotion client as the settings screen uses it: the maker's more-games
// page. The host installs the kit's client; the default only counts the requests.
class NewsClient
{
public:
    virtual ~NewsClient() = default;
    virtual void ShowMoreGames() { ++m_MoreGamesRequests; }
    int MoreGamesRequests() const { return m_MoreGamesRequests; }

private:
    int m_MoreGamesRequests = 0;
};

// The installed clients, else the defaults. Main thread only; the caller keeps an installed
// client alive while it is installed (null puts the default back).
GameServiceViews& GetGameServiceViews();
void SetGameServiceViews(GameServiceViews* views);
NewsClient& GetNewsClient();
void SetNewsClient(NewsClient* client);

// The news client's bridge call: its more-games page, on the installed client.
void FNBridgeShowMoreGames();
} // namespace Game
