// libFuzzer entry over saved games as the kit loads them for the scripts: the game service's store
// and its games' bytes, the games of each stored name fetched, the newest chosen, conflicts
// resolved into it and its bytes answered as base64 ("LoadSavedGameHandler"). The input is records
// of a 16-bit little-endian length and that many bytes: the store ("store.txt"), then the bytes
// of saved games 1, 2, ... in turn (at most eight). Built by radir_fuzz_target and run by
// scripts/fuzz, seeded with Fuzz/SavedGameCorpus (folders the service wrote).
#include "NativeKits/NativeKitHost.h"
#include "NativeKits/QVSaveGameManager.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr size_t kMaxSavedGames = 8;
constexpr size_t kMaxNames = 4;
GameService* gService = nullptr;

const std::string& ServiceFolder()
{
    static const std::string folder
        = (std::filesystem::temp_directory_path() / ("radir-saved-game-fuzz-" + std::to_string(getpid()))).string();
    [[maybe_unused]] static const int cleanup = std::atexit([] { std::filesystem::remove_all(ServiceFolder()); });
    return folder;
}

std::vector<std::string> Records(const uint8_t* data, size_t size)
{
    std::vector<std::string> records;
    for (size_t at = 0; at + 2 <= size && records.size() <= kMaxSavedGames;)
    {
        const size_t length = std::min<size_t>(data[at] | (size_t(data[at + 1]) << 8), size - at - 2);
        records.emplace_back(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
    }
    return records;
}

// The names the store's saved-game lines give, read as the service reads them.
std::set<std::string> StoredNames(const std::string& store)
{
    std::set<std::string> names;
    std::stringstream lines(store);
    for (std::string line; std::getline(lines, line) && names.size() < kMaxNames;)
    {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 5 && fields[0] == "G")
            names.insert(fields[2]);
    }
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool hosted = []
    {
        NativeKitHost host;
        host.gameService = [] { return gService; };
        SetNativeKitHost(host);
        return true;
    }();
    (void)hosted;
    const std::vector<std::string> records = Records(data, size);
    if (records.empty())
        return 0;
    const std::string& folder = ServiceFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/store.txt", std::ios::binary) << records[0];
    for (size_t i = 1; i < records.size(); ++i)
        std::ofstream(folder + "/saved-" + std::to_string(i) + ".bin", std::ios::binary) << records[i];
    auto service = std::make_unique<GameService>(folder);
    gService = service.get();
    service->SetLocalPlayer(GamePlayer {"me", "Me", "", false}, false);
    service->Authenticate([](bool, GameServiceError) {});
    QVSaveGameManager manager;
    for (const std::string& name : StoredNames(records[0]))
    {
        manager.loadSavedGameWithName(name);
        service->WaitUntilIdle();
    }
    dynamic_array<QueuedMessage> answers;
    GetSendMessageQueue().TakeAll(answers);
    gService = nullptr;
    return 0;
}
