#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include <cstdint>

class LevelSceneWriter;
class Sprite;
class SpriteRenderer;

namespace Radir
{
class GameObject;
class Material;
}
namespace Game
{
struct RunnerColourMode;
}

// The value of the runner's mode colours (`ModeTint`'s brightness).
inline constexpr float kSampleRunnerBrightness = 0.7f;

// How the runner looks: its body drawn as the white disc through a material of its own, which the
// runner's `ModeTint` colours in a dimmed version of the current colour mode's colour (taken from
// two source materials of the mode colours, which `sources` receives for the trail). Call after the
// runner's colour mode is made.
bool BuildSampleRunnerLook(LevelSceneWriter& writer, Radir::GameObject& body, Sprite& circle,
    Game::RunnerColourMode* colourMode, const ColorRGBAf& mode1, const ColorRGBAf& mode2,
    Radir::Material* (&sources)[2]);

// A material of the sprite shader coloured `colour`, stored with the scene.
Radir::Material* CreateSampleSpriteMaterial(LevelSceneWriter& writer, const char* name, const ColorRGBAf& colour);

// A sprite renderer of `sprite` on the object, through the material of `materialID`, tinted
// `colour`, drawn at `order`.
SpriteRenderer* AddSampleSpriteRenderer(LevelSceneWriter& writer, Radir::GameObject& gameObject, Sprite& sprite,
    int materialID, const ColorRGBAf& colour, int16_t order);
