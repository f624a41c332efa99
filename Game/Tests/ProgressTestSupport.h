#pragma once

#include "Game/Flow/Progress/GameServiceClient.h"
#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Tests/PlayLevel.h"

#include <filesystem>
#include <string>
#include <vector>

class MonoScript;
class ResourceManager;

namespace GameTests
{
// The game service as tests see it: signed in or not, every report noted.
class RecordingGameService : public Game::GameServiceClient
{
public:
    bool IsSignedIn() const override { return signedIn; }
    void ReportScore(const std::string& leaderboardId, int32_t milliseconds) override
    {
        reports.push_back("score " + leaderboardId + " " + std::to_string(milliseconds));
    }
    std::optional<std::vector<Game::AchievementProgress>> LoadedAchievements() const override { return loaded; }
    void ReportAchievement(const std::string& identifier, float percent) override
    {
        reports.push_back("achievement " + identifier + " " + std::to_string(int(percent)));
    }
    void LoadAchievements() override { reports.push_back("load"); }
    void ResetAchievements() override { reports.push_back("reset"); }

    bool signedIn = false;
    std::optional<std::vector<Game::AchievementProgress>> loaded;
    std::vector<std::string> reports;
};

// One level of a test catalog.
struct LevelSpec
{
    bool special = false;
    float gold = 30.0f;
    float silver = 45.0f;
};

// A level scene's progress around the real store: a player data folder of its own (so the save
// files land in its "Documents"), the level catalog in the resources under its path, the recording
// game service installed, and the store made through its accessor. Two worlds by default: twelve
// levels, then three.
class ProgressTest : public PlayLevelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the catalog in the resources; the store made next loads it.
    Game::LevelCatalog* MakeCatalog(const std::vector<std::vector<LevelSpec>>& worlds);
    Game::ProgressStore* Store();
    // Destroys the store (as a quit would) and lets the next Store() make a new one.
    void DropStore();
    std::string SavePath() const { return (m_Root / "Documents" / "progress.dat").string(); }
    std::string Documents() const { return (m_Root / "Documents").string(); }
    static std::vector<uint8_t> ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

    RecordingGameService m_Service;
    Game::LevelCatalog* m_Catalog = nullptr;

private:
    template<class T> T* NewAsset();
    void AddScript(const char* className);

    std::filesystem::path m_Root;
    std::string m_SavedFolder;
    ResourceManager* m_Resources = nullptr;
    std::vector<MonoScript*> m_Scripts;
    std::vector<int32_t> m_Assets;
};
} // namespace GameTests
