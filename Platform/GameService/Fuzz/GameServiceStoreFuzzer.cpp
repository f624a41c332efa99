// libFuzzer entry over the game-service stand-in's files: the input up to its first NUL byte is
// the store ("store.txt"), the rest the fixtures ("players.txt"); a saved game's bytes are the
// whole input. A service opens the folder, the local player signs in and every request that reads
// the store runs (achievements, each stored board's scores for everyone and for friends, the saved
// games and their bytes), then a score, an achievement and a saved game are written and resolved.
// A store that read well must read well again after the service wrote it. Built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus (folders the service wrote).
#include "Platform/GameService/GameService.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
const std::string& ServiceFolder()
{
    static const std::string folder
        = (std::filesystem::temp_directory_path() / ("radir-gameservice-fuzz-" + std::to_string(getpid()))).string();
    [[maybe_unused]] static const int cleanup = std::atexit([] { std::filesystem::remove_all(ServiceFolder()); });
    return folder;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

// The boards the store names (at most four), read as the service reads its score lines.
std::set<std::string> StoredBoards(const std::string& store)
{
    std::set<std::string> boards;
    std::stringstream lines(store);
    for (std::string line; std::getline(lines, line) && boards.size() < 4;)
        if (line.rfind("S\t", 0) == 0)
            boards.insert(line.substr(2, line.find('\t', 2) - 2));
    return boards;
}

void ReadEverything(GameService& service, const std::set<std::string>& boards)
{
    service.Authenticate([](bool, GameServiceError) {});
    service.LoadAchievements([](std::vector<GameAchievement>, GameServiceError) {});
    service.LoadAchievementDescriptions([](std::vector<GameAchievementDescription>, GameServiceError) {});
    service.LoadFriends([](std::vector<GamePlayer>, GameServiceError) {});
    for (const std::string& board : boards)
        for (int32_t scope : {0, 1})
        {
            GameLeaderboardQuery query;
            query.leaderboardID = board;
            query.playerScope = scope;
            service.LoadScores(query, [](GameLeaderboardResult, GameServiceError) {});
        }
    service.FetchSavedGames(
        [&service](std::vector<GameSavedGame> games, GameServiceError)
        {
            for (const GameSavedGame& game : games)
                service.LoadSavedGameData(game, [](std::string, GameServiceError) {});
        });
    service.WaitUntilIdle();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = ServiceFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string store = input.substr(0, split);
    WriteFile(folder + "/store.txt", store);
    if (split != std::string::npos)
        WriteFile(folder + "/players.txt", input.substr(split + 1));
    // The first saved games' bytes: enough for the loads to find files.
    for (int id = 1; id <= 3; ++id)
        WriteFile(folder + "/saved-" + std::to_string(id) + ".bin", input);
    const std::set<std::string> boards = StoredBoards(store);
    bool readWell = false;
    {
        GameService service(folder);
        readWell = service.GetStoreError().empty();
        ReadEverything(service, boards);
        service.ReportScore(GameScore {boards.empty() ? "board" : *boards.begin(), "", 7, 0, "", 3},
            [](GameServiceError) {});
        service.ReportAchievement(GameAchievement {"fuzz", 100.0, false, false, 0, false}, [](GameServiceError) {});
        service.SaveGameData("fuzz", input, [](GameSavedGame, GameServiceError) {});
        service.FetchSavedGames(
            [&service, &input](std::vector<GameSavedGame> games, GameServiceError)
            {
                // The games of one name, as the kit hands them over.
                if (games.empty())
                    return;
                const std::string name = games.front().name;
                std::erase_if(games, [&](const GameSavedGame& game) { return game.name != name; });
                service.ResolveConflictingSavedGames(
                        games, input, [](std::vector<GameSavedGame>, GameServiceError) {});
            });
        service.WaitUntilIdle();
    }
    GameService again(folder);
    if (readWell && !again.GetStoreError().empty())
        std::abort();
    ReadEverything(again, boards);
    return 0;
}
