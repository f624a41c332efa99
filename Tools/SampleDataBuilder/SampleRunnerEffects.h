#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

class LevelSceneWriter;
class Rigidbody2D;
class Sprite;

namespace Radir
{
class GameObject;
class Material;
} // namespace Radir
namespace Game
{
struct ContactTracker;
struct DebrisSpawner;
struct JumpController;
struct ObjectPoolManager;
struct RunnerColourMode;
struct RunnerController;
struct SpeedBoost;
struct SwitchBoost;
} // namespace Game

// The death's debris: a pooled template of small squares per colour mode (stored inactive, so
// only their copies move and draw), the spawner that throws them and the scene's object pool,
// which makes enough copies of each as the scene awakes for a death's burst. Call before the
// death burst that refers to the spawner. `poolManager` (when given) receives the object pool, which
// the level's pooled scenery adds its pools to.
Game::DebrisSpawner* BuildSampleDebris(LevelSceneWriter& writer, Sprite& square, const ColorRGBAf& mode1,
    const ColorRGBAf& mode2, Game::ObjectPoolManager** poolManager = nullptr);

// What the runner's effects are wired to; every script among them is stored already.
struct SampleRunnerEffectParts
{
    Radir::GameObject* runner = nullptr;
    // The drawn disc under the runner, which the animator, its driver and the spin sit on.
    Radir::GameObject* body = nullptr;
    Rigidbody2D* body2D = nullptr;
    Game::ContactTracker* contacts = nullptr;
    Game::JumpController* jumps = nullptr;
    Game::RunnerColourMode* colourMode = nullptr;
    Game::RunnerController* controller = nullptr;
    Game::SpeedBoost* speedBoost = nullptr;
    Game::SwitchBoost* switchBoost = nullptr;
    // The death's debris, which landings throw too.
    Game::DebrisSpawner* debris = nullptr;
};

// The runner's animation and effects: its animator with the driver that feeds it, the slope
// layer's weight and the spin at each colour switch (the air ring the animator shows off the
// ground, the boost mark the driver's state 2 shows); the jump dust and puff, the burst ahead of
// it after a switch boost, the dust and debris of each landing, sparks under it on a floor, a
// widening ring at each switch
// the player makes and another where a speed boost ends, and the
// trail strip behind it, restarted after each respawn. `particle` draws the particles, `ring` the
// rings, `circle` the air ring and the mark.
bool BuildSampleRunnerEffects(LevelSceneWriter& writer, Radir::Material& particle, Radir::Material& ring,
    Sprite& circle, const SampleRunnerEffectParts& parts);
