#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include <vector>

class SampleDataSession;
class Sprite;

// The game's playable level, drawn in code, as every level scene of the sample build stores it:
// a straight run from the start point over ground of the shared surface tag, then ground of the
// second mode's colour up to the finish trigger (the runner jumps the seam, switched by a tap on
// the colour half; a runner on both surfaces at once or on the second still in the first mode
// dies), a colour wall above the seam,
// a pickup of each kind, a checkpoint past the stretch, the runner (continuous collision), the
// follow camera, the HUD canvas with its timer in the default font, the fader and the finishing
// overlay. The runner reaches the seam about 2.2 s after the level starts.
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

inline constexpr float kSampleLevelStartX = 0.0f;
inline constexpr float kSampleLevelStretchStartX = 15.0f;
inline constexpr float kSampleLevelCheckpointX = 30.0f;
inline constexpr float kSampleLevelFinishX = 40.0f;

// Builds the level scene into `entries` (the objects with their path ids in the level file).
// `sprite` is the plain white sprite of the scene's shared assets, tinted per object; `circle` its
// white disc. Needs the
// scripting runtime: false when it does not run or an object could not be made. `tones` are the
// ranges of the tone file's banks (SampleGameTones).
bool BuildSampleLevelScene(SampleDataSession& session, Sprite& sprite, Sprite& circle,
    const std::vector<SampleSoundBankRange>& tones, std::vector<WriteObjectEntry>& entries);
