#pragma once

#include <string>

class AudioClip;
class LevelSceneWriter;
class Sprite;
namespace Radir
{
class GameObject;
}
namespace Game
{
struct ObjectPoolManager;
}

// What the scenery of a level refers to in the rest of its scene.
struct SampleSceneryContext
{
    Sprite* square = nullptr;
    Sprite* circle = nullptr;
    Radir::GameObject* runner = nullptr;
    // The rig the follower moves and the camera under it, which the finish rolls.
    Radir::GameObject* cameraRig = nullptr;
    Radir::GameObject* camera = nullptr;
    // The scene's object pool, which takes the pooled decoration's startup pools.
    Game::ObjectPoolManager* pools = nullptr;
    // The level's music, which the audio meter of the music-driven scenery plays along.
    AudioClip* music = nullptr;
};

// Whether the level description's part kind is scenery: decoration without a collider, built by
// BuildSampleLevelScenery (the geometry builder passes over it).
bool IsSampleSceneryPart(const std::string& kind);

// Builds the scenery parts of the scene's level description: moving shapes, pooled and spawned
// decoration, a hanging chain, style-picked signs, a backdrop fixed to the view and the camera's
// tap shake. False (with `error` set) when a scenery part cannot be built.
bool BuildSampleLevelScenery(LevelSceneWriter& writer, SampleSceneryContext& context, const std::string& sceneName,
    std::string& error, const std::string& folder);
