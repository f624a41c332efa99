#include "Classes/LevelStart.h"

#include "Game/Flow/BootSequence.h"
#include "Game/Flow/LevelPlayRequest.h"
#include "Game/Flow/PlaySummary.h"
#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Services/Recording/RecordingThumbnails.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/Recording/RecordingClient.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptApi/Assets/Resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace Game
{
namespace
{
// The file of the resources the level catalog is read from.
constexpr const char* kLevelCatalogFile = "resources.assets";
} // namespace

int PrepareLevelStart(int32_t world, int32_t level, int& buildIndex, std::string& error)
{
    const std::string name = std::to_string(world) + ":" + std::to_string(level);
    RadirEngine::Object* asset
        = RadirEngine::Resources::LoadAnyObject(managed::String::NewFromUTF8(ProgressStore::kCatalogPath));
    auto* catalog = asset != nullptr && managed::IsInstanceOf(asset, managed::ClassOf<LevelCatalog>())
        ? static_cast<LevelCatalog*>(asset)
        : nullptr;
    if (catalog == nullptr)
    {
        // The data is at fault, not the option.
        error = "--level " + name + ": no level catalog could be read from " + kLevelCatalogFile;
        return 1;
    }
    if (world < 0 || world >= catalog->WorldCount())
    {
        error = "--level " + name + ": no world " + std::to_string(world) + " (the catalog has "
            + std::to_string(catalog->WorldCount()) + ")";
        return 2;
    }
    WorldDefinition* definition = catalog->worlds->Data()[world];
    const int32_t levels = definition != nullptr ? definition->LevelCount() : 0;
    if (level < 0 || level >= levels)
    {
        error = "--level " + name + ": no level " + std::to_string(level) + " in world " + std::to_string(world)
            + " (it has " + std::to_string(levels) + ")";
        return 2;
    }
    LevelDefinition* entry = definition->levels->Data()[level];
    const std::string scene
        = entry != nullptr && entry->sceneName != nullptr ? entry->sceneName->ToUTF8() : std::string();
    const BuildSettings* settings = GetBuildSettingsPtr();
    buildIndex = settings != nullptr && !scene.empty() ? settings->GetSceneIndex(scene) : -1;
    if (buildIndex < 0)
    {
        error = "--level " + name + ": its scene '" + scene + "' is not in the build list";
        return 2;
    }
    LevelPlayRequest::Set(world, level);
    return 0;
}
} // namespace Game

namespace
{
std::optional<RequestedLevel>& Requested()
{
    static std::optional<RequestedLevel> requested;
    return requested;
}

// The recorder's last recording with its metadata ("-" before the first), and how often it was
// played back.
std::string RecordingSummary()
{
    std::string text = "recording";
    if (!RecordingClient::HasLastRecording())
        text += " -";
    else if (RecordingClient::LastRecordingMetadata().empty())
        text += " bare";
    for (const auto& [key, value] : RecordingClient::LastRecordingMetadata())
        text += " " + key + "=" + value;
    const auto& log = RecordingClient::Log();
    return text + ", replays " + std::to_string(std::count(log.begin(), log.end(), "play last recording"));
}
} // namespace

void SetRequestedLevel(const RequestedLevel* level)
{
    Requested() = level != nullptr ? std::optional<RequestedLevel>(*level) : std::nullopt;
    Game::PlaySummary::Clear();
}

bool HasRequestedLevel()
{
    return Requested().has_value();
}

void ApplyRequestedLevel()
{
    if (!Requested().has_value())
        return;
    int buildIndex = 0;
    std::string error;
    if (const int status = Game::PrepareLevelStart(Requested()->world, Requested()->level, buildIndex, error))
    {
        std::fprintf(stderr, "RadirPlayer: %s\n", error.c_str());
        std::fflush(nullptr);
        // Mid start-up: nothing of the engine is worth tearing down for a refused level.
        std::_Exit(status);
    }
    SetStartupSceneIndex(buildIndex);
}

void StartRequestedLevelServices()
{
    // No boot scene ran before the level: its long-lived managers are made here, once the level's
    // scene has replaced the empty start (which would have taken them along), so the service has
    // signed in by the time the results ask for the level's leaderboard.
    if (!Requested().has_value())
        return;
    Game::BootSequence::EnsureServices();
    // The boot scene's managers have started frames before its first level does. Here the level's
    // scripts start on the first frame, so the recorder's manager starts now: it hears the
    // recorder's readiness as that frame begins, before the level asks whether to record.
    Game::RecordingThumbnails* thumbnails = Game::RecordingThumbnails::get_Instance();
    if (RadirEngine::Object::op_Implicit(thumbnails))
        static_cast<MonoBehaviour*>(thumbnails->GetNativePointer())->CallStart();
}

void PrintLevelSummary()
{
    if (Requested().has_value())
        PrintToConsole("RadirPlayer: level %d:%d: %s, %s\n", int(Requested()->world), int(Requested()->level),
            Game::PlaySummary::Format().c_str(), RecordingSummary().c_str());
    // A game started from its first scene tells the same of the levels it reached from the menus.
    else if (!Game::PlaySummary::States().empty())
        PrintToConsole("RadirPlayer: play: %s, %s\n", Game::PlaySummary::Format().c_str(), RecordingSummary().c_str());
}
