#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include <string>
#include <vector>

class SampleDataSession;
class Sprite;

// The game's playable levels, as every level scene of the sample build stores it: the runner
// (continuous collision, drawn in its mode's colour), the follow camera with its shake holder, the
// level's UI (SampleLevelUi) and the area tracker, around the level's game-play objects, which
// the scene's level description gives (SampleLevelGeometry).
//
// Surface tags, layers and sorting layers the scene uses; the builder registers them as the
// project's own.
inline constexpr const char* kSampleMode1Tag = "Light";
inline constexpr const char* kSampleMode2Tag = "Dark";
inline constexpr const char* kSampleSharedTag = "Stone";
inline constexpr int kSampleRunnerLayer = 8;
inline constexpr int kSampleZoneLayer = 9;
inline constexpr int kSampleGroundLayer = 10;
inline constexpr const char* kSampleLayerNames[] = {"Runner", "Zones", "Ground"};
struct SampleSortingLayer
{
    const char* name;
    uint32_t uniqueID;
};
// In sorting order; "Default" (0) is the engine's own.
inline constexpr SampleSortingLayer kSampleSortingLayers[] = {{"Background", 1}, {"Default", 0}, {"Foreground", 2}};

// Builds the level scene of `sceneName` into `entries` (the objects with their path ids in the
// level file). `sprite` is the plain white sprite of the scene's shared assets, tinted per object;
// `circle` its white disc. Needs the scripting runtime: false when it does not run or an object
// could not be made. `tones` are the ranges of the tone file's banks (SampleGameTones); `levels` is
// the folder of the level descriptions.
bool BuildSampleLevelScene(SampleDataSession& session, Sprite& sprite, Sprite& circle,
    const std::vector<SampleSoundBankRange>& tones, const std::string& sceneName, std::vector<WriteObjectEntry>& entries,
    const std::string& levels);
