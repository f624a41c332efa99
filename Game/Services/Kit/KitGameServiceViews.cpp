/*
 * Registers one static views object for the menus and forwards their requests to static manager
 * calls, converting the leaderboard id to a managed string.
 */
#include "Game/Services/Kit/KitGameServiceViews.h"

#include "Game/Services/Kit/GameCenterManager.h"

namespace Game::Kit
{
void KitGameServiceViews::Install()
{
    static KitGameServiceViews views;
    SetGameServiceViews(&views);
}

void KitGameServiceViews::ShowLeaderboards()
{
    GameCenterManager::ShowGameCenter();
}

void KitGameServiceViews::ShowLeaderboard(const std::string& leaderboardId)
{
    GameCenterManager::ShowLeaderboard(managed::String::NewFromUTF8(leaderboardId));
}
} // namespace Game::Kit
