// libFuzzer entry over what the news client reads from outside: the service's game and session
// answers (games, campaigns with their creatives, user ids, support responses) taken by one
// client, the stored user record, and HTTP dates. The whole input is each of them in turn. Built
// by radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus; the client's preferences
// live in a folder of the temporary folder, removed at exit.
#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/FNCreative.h"
#include "NativeKits/NewsClient/FNHttpDate.h"
#include "NativeKits/NewsClient/FNStoredUser.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/PlayerDataFolder.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
void UsePrivatePlayerData()
{
    static const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("radir-news-fuzz-" + std::to_string(getpid()));
    [[maybe_unused]] static const int cleanup = std::atexit([] { std::filesystem::remove_all(folder); });
    SetPlayerDataFolder(folder.string());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (UsePrivatePlayerData(), true);
    (void)started;
    const std::string text(reinterpret_cast<const char*>(data), size);
    FNParseHttpDate(text);
    FNStoredUser::userWithData(text).jsonData();
    const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded())
        return 0;
    FNCampaign::campaignWithDictionary(answer);
    FNCreative::creativeWithDictionary(answer);
    FernNewsClient client;
    client.parseGameDetails(answer);
    client.parseCampaigns(answer);
    client.parseUserIds(answer);
    client.parseSupportResponses(answer);
    client.availableCampaignCount();
    client.getNativeCreative();
    return 0;
}
