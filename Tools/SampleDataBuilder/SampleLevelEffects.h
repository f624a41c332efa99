#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"

class LevelSceneWriter;
class ParticleSystem;

class Rigidbody2D;
class Sprite;
class Texture2D;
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
// `particle` is the material the particles are drawn with (CreateSampleParticleMaterial), `ring`
// the pickups' (a ring's texture): a pickup's one particle is a ring that widens from a quarter
// of its start size to the whole of it and fades out over its life.
bool BuildSampleLevelEffects(
    LevelSceneWriter& writer, Radir::Material& particle, Radir::Material& ring, Game::DeathBurst& deathBurst);

// A particle system in world space that only emits when told, its particles falling a little
// (`gravity`), drawn with `particle` at `order` (3: over the runner, drawn at 2). The size over
// a particle's life goes from `sizeFrom` to `sizeTo` times its start size (eased), and with
// `fade` its alpha falls to 0 by the end of its life, its colour multiplied by `tint` throughout
// (the colour a particle's emitter gives it stays in its start colour). A particle is drawn at most
// `maxScreenSize` times the view's size across.
struct SampleBurstLook
{
    const char* name;
    ColorRGBA32 colour;
    float speed;
    float size;
    float lifetime;
    float gravity = 0.5f;
    int16_t order = 3;
    float sizeFrom = 1.0f;
    float sizeTo = 1.0f;
    bool fade = false;
    float maxScreenSize = 0.5f;
    ColorRGBA32 tint = ColorRGBA32(255, 255, 255, 255);
};
ParticleSystem* BuildSampleBurstSystem(
    LevelSceneWriter& writer, Radir::Material& particle, const SampleBurstLook& look);

// The sprite shader over a white texture (the disc's, a ring's): particles of their own colour.
Radir::Material* CreateSampleParticleMaterial(
    LevelSceneWriter& writer, Texture2D& texture, const char* name = "Particle");
// Over the white disc's texture: round particles.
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
