#pragma once

#include "Game/Flow/Progress/GameServiceClient.h"

namespace Game::Kit
{
// The game's game-service client while the kit's manager lives: each question goes to the
// manager, which need not exist (then: signed out, reports dropped).
class GameCenterServiceClient : public GameServiceClient
{
public:
    static void Install();
    static void Uninstall();

    bool IsSignedIn() const override;
    void ReportScore(const std::string& leaderboardId, int32_t milliseconds) override;
    std::optional<std::vector<Game::AchievementProgress>> LoadedAchievements() const override;
    void ReportAchievement(const std::string& identifier, float percent) override;
    void LoadAchievements() override;
    void ResetAchievements() override;
};
} // namespace Game::Kit
