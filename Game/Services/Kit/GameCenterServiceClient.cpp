/*
 * Forwards the game's game-service calls to the kit's manager and turns managed results into plain
 * C++ values. Install registers one process-wide client, after which the game reaches these
 * methods through the GameServiceClient interface. Questions look for a live manager first and
 * answer "signed out" or "nothing loaded" without one. Scores go by way of the leaderboard cache
 * when it exists, and the other reports go straight to static manager calls.
 */
#include "Game/Services/Kit/GameCenterServiceClient.h"

#include "Game/Services/Kit/GameCenterManager.h"
#include "Game/Services/Kit/LeaderboardScoresCache.h"

namespace Game::Kit
{
namespace
{
// Built on first use and at the same address on each call, which the comparison in Uninstall
// relies on.
GameCenterServiceClient& TheClient()
{
    static GameCenterServiceClient client;
    return client;
}

GameCenterManager* LiveManager()
{
    return GameCenterManager::get_HasInstance() ? GameCenterManager::instance : nullptr;
}
} // namespace

void GameCenterServiceClient::Install()
{
    SetGameServiceClient(&TheClient());
}

void GameCenterServiceClient::Uninstall()
{
    // Clears the registration only while this client holds it, so a client registered later by
    // other code stays in place.
    if (&GetGameServiceClient() == &TheClient())
        SetGameServiceClient(nullptr);
}

bool GameCenterServiceClient::IsSignedIn() const
{
    GameCenterManager* manager = LiveManager();
    return manager != nullptr && manager->get_IsAuthenticated();
}

void GameCenterServiceClient::ReportScore(const std::string& leaderboardId, int32_t milliseconds)
{
    // Through the cache when it lives, so the leaderboard screens show the new score's rank.
    managed::String* id = managed::String::NewFromUTF8(leaderboardId);
    if (LeaderboardScoresCache::get_HasInstance())
        LeaderboardScoresCache::instance->ReportScore(id, milliseconds);
    else
        GameCenterManager::ReportScore(id, milliseconds);
}

std::optional<std::vector<Game::AchievementProgress>> GameCenterServiceClient::LoadedAchievements() const
{
    GameCenterManager* manager = LiveManager();
    // An absent value means no list is available, while an empty vector means the list is there
    // but holds no entries.
    if (manager == nullptr || manager->cache == nullptr || manager->cache->get_Achievements() == nullptr)
        return std::nullopt;
    std::vector<Game::AchievementProgress> loaded;
    GameCenterCache::Progress* progress = manager->cache->get_Achievements();
    for (uint32_t i = 0; i < progress->GetLength(); ++i)
    {
        // Null slots are skipped, so the vector can be shorter than the array. An item without an
        // identifier is kept, with an empty one.
        if (Kit::AchievementProgress* item = progress->Data()[i])
            loaded.push_back(
                {item->identifier != nullptr ? item->identifier->ToUTF8() : std::string(), item->percentComplete});
    }
    return loaded;
}

void GameCenterServiceClient::ReportAchievement(const std::string& identifier, float percent)
{
    GameCenterManager::ReportAchievement(managed::String::NewFromUTF8(identifier), percent);
}

void GameCenterServiceClient::LoadAchievements()
{
    GameCenterManager::LoadAchievements();
}

void GameCenterServiceClient::ResetAchievements()
{
    GameCenterManager::ResetAchievements();
}
} // namespace Game::Kit
