#pragma once

#include "Game/Flow/Screens/MenuServices.h"

namespace Game::Kit
{
// The menus' game-service views through the kit: its manager opens the service's own leaderboards
// page or one leaderboard over the root view controller, pausing the player until it closes.
class KitGameServiceViews : public GameServiceViews
{
public:
    static void Install();

    void ShowLeaderboards() override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
};
} // namespace Game::Kit
