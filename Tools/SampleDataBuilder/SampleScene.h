#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include <span>
#include <vector>

class SampleDataSession;

// One game object of the sample scene: its name, the index of its parent in the node table (-1
// for a root) and its local position.
struct SampleSceneNode
{
    const char* name;
    int parent;
    Vector3f localPosition;
};

// The sample scene's game objects, parents before their children.
std::span<const SampleSceneNode> GetSampleSceneNodes();

inline constexpr const char* kSampleClipName = "Sine440";
inline constexpr float kSampleSourceVolume = 0.5f;

// Builds the scene (each node a game object with a Transform, plus the level managers this build
// has) into `entries`: the objects with the path ids they get in the level file. The camera's
// object also has an audio listener and a looping, play-on-awake audio source whose clip (in the
// level file too) is the bank at `clipBank` of the sound-bank file. False when an object could not
// be made.
bool BuildSampleScene(
    SampleDataSession& session, const SampleSoundBankRange& clipBank, std::vector<WriteObjectEntry>& entries);
