#pragma once

class LevelSceneWriter;

namespace Game
{
struct DeathBurst;
}

// The level's particle effects, drawn with the sprite material: the runner's death burst (a
// splash and a directional burst, emitted by `DeathBurst` where the runner dies) and the shared
// pickup particles (`PickupEffects`, through which every pickup bursts when collected). Each
// system emits nothing of its own; the game's code emits into it.
bool BuildSampleLevelEffects(LevelSceneWriter& writer, Game::DeathBurst& deathBurst);
