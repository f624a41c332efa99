// libFuzzer entry over push notifications as JSON: the payload the host hands the engine
// (ParseRemoteNotification over the JSON as the platform's value graph, kept and copied as scripts
// read it) and the text the game hands the news client (FNBridgeLaunchedWithNotification, then
// whether a pushed campaign waits). Built by radir_fuzz_target and run by scripts/fuzz, seeded with
// Fuzz/PushCorpus; the news client's preferences live in a folder of the temporary folder, removed
// at exit.
#include "NativeKits/FNBridge.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/Platform/iOS/HostNotifications.h"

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
        = std::filesystem::temp_directory_path() / ("radir-push-fuzz-" + std::to_string(getpid()));
    [[maybe_unused]] static const int cleanup = std::atexit([] { std::filesystem::remove_all(folder); });
    SetPlayerDataFolder(folder.string());
}

// The value graph the platform makes of a JSON payload: integers as 64-bit numbers, the others
// as doubles, booleans with their own encoding.
PlatformValue::Ref ToPlatformValue(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::object:
    {
        std::vector<std::pair<PlatformValue::Ref, PlatformValue::Ref>> entries;
        for (const auto& [key, member] : value.items())
            entries.emplace_back(PlatformValue::String(key), ToPlatformValue(member));
        return PlatformValue::Dictionary(std::move(entries));
    }
    case nlohmann::json::value_t::array:
    {
        std::vector<PlatformValue::Ref> elements;
        for (const nlohmann::json& element : value)
            elements.push_back(ToPlatformValue(element));
        return PlatformValue::Array(std::move(elements));
    }
    case nlohmann::json::value_t::string:
        return PlatformValue::String(value.get<std::string>());
    case nlohmann::json::value_t::boolean:
        return PlatformValue::Bool(value.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return PlatformValue::Int64(value.get<int64_t>());
    case nlohmann::json::value_t::number_unsigned:
        return PlatformValue::Int64(int64_t(value.get<uint64_t>()));
    case nlohmann::json::value_t::number_float:
        return PlatformValue::Double(value.get<double>());
    default:
        return PlatformValue::Other();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (UsePrivatePlayerData(), true);
    (void)started;
    const std::string text(reinterpret_cast<const char*>(data), size);
    FNBridgeLaunchedWithNotification(text.c_str());
    FNBridgeHasPushCampaign();
    const nlohmann::json payload = nlohmann::json::parse(text, nullptr, false);
    if (payload.is_discarded() || !payload.is_object())
        return 0;
    HostApiReceivedRemoteNotification(ToPlatformValue(payload));
    for (size_t i = 0; i < GetRemoteNotificationCount(); ++i)
        CopyRemoteNotificationAt(i);
    ClearRemoteNotifications();
    return 0;
}
