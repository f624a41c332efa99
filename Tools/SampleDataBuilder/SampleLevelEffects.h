#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"

class LevelSceneWriter;
class ParticleSystem;

class Rigidbody2D;
class Sprite;
class Transform;

namespace Radir
{
class GameObject;
class Material;
}
namespace Game
{
struct ContactTracker;
struct DeathBurst;
struct JumpController;
struct RunnerColourMode;
}

// The level's particle effects: the runner's death burst (a
// splash and a directional burst, emitted by `DeathBurst` where the runner dies) and the shared
// pickup particles (`PickupEffects`, through which every pickup bursts when collected). Each
// system emits nothing of its own; the game's code emits into it.
// `particle` is the material the particles are drawn with (CreateSampleParticleMaterial).
bool BuildSampleLevelEffects(LevelSceneWriter& writer, Radir::Material& particle, Game::DeathBurst& deathBurst);

// A particle system in world space that only emits when told, its particles falling a little
// (`gravity`), drawn with `particle` at `order` (3: over the runner, drawn at 2).
struct SampleBurstLook
{
    const char* name;
    ColorRGBA32 colour;
    float speed;
    float size;
    float lifetime;
    float gravity = 0.5f;
    int16_t order = 3;
};
ParticleSystem* BuildSampleBurstSystem(
    LevelSceneWriter& writer, Radir::Material& particle, const SampleBurstLook& look);

// The sprite shader over the white disc's texture: round particles of their own colour.
Radir::Material* CreateSampleParticleMaterial(LevelSceneWriter& writer, Sprite& circle);

// The runner's colour trail (`ColourTrail` on the runner): particles behind it in its mode's
// colour (from the two source materials), one kind on the ground and one in the air.
struct SampleTrailParts
{
    Rigidbody2D* body = nullptr;
    Transform* emitPoint = nullptr;
    Game::ContactTracker* contacts = nullptr;
    Game::JumpController* jumps = nullptr;
    Game::RunnerColourMode* colourMode = nullptr;
    Radir::Material* mode1 = nullptr;
    Radir::Material* mode2 = nullptr;
};
bool BuildSampleColourTrail(
    LevelSceneWriter& writer, Radir::Material& particle, Radir::GameObject& runner, const SampleTrailParts& parts);
