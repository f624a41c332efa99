#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include <cstdint>
#include <span>
#include <vector>

class ResourceManager;
class SampleDataSession;

// The game's level catalog in the resources: "resources.assets" holds the three data-asset
// scripts, one asset per level, one per world and the catalog, which the resource manager lists
// under the game's catalog path. Written with the engine's script-field writer, so only while the
// builder runs the scripting runtime (without it nothing is written and the player has no catalog).
inline constexpr const char* kSampleResourcesFile = "resources.assets";
// The menus' music clip there, which every menu scene's chooser names: the one track plays on
// from scene to scene.
inline constexpr int64_t kSampleMenuMusicPathID = 1000;

struct SampleLevel
{
    const char* sceneName;
    const char* nameKey;
    bool isSpecial;
    float goldTime;
    float silverTime;
    int32_t goalsRequired;
    const char* leaderboardId;
};

// The sample's worlds in play order: an introduction and three levels, then two levels.
std::span<const std::span<const SampleLevel>> GetSampleCatalogWorlds();

// Writes "resources.assets" and lists the catalog in the resource manager, and beside it the
// localisation's assets (SampleStrings.h), the UI sound bank (its ten clips over the UI tones of
// the tone file, `tones` its banks' ranges) and the menus' music; true
// with nothing written when the runtime does not run. `written` gets the file's objects (for the
// build settings' script hashes).
bool WriteSampleLevelCatalog(SampleDataSession& session, ResourceManager* resources,
    const std::vector<SampleSoundBankRange>& tones, std::vector<WriteObjectEntry>& written);
