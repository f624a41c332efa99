#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

class Animation;
class LevelSceneWriter;
class Sprite;

namespace Radir
{
class GameObject;
}

// A pickup's look: a child of the pickup drawn as `sprite` in `colour`, so that its collect motion
// moves the drawing and never the pickup's trigger.
inline constexpr const char* kSamplePickupLookName = "Look";
inline constexpr float kSamplePickupCollectSeconds = 0.3f;

// The look and the legacy collect motion of a pickup played from its code (`Collectible`,
// `BoostPickup`): the look leaps up, swells and shrinks to nothing in kSamplePickupCollectSeconds,
// and stays so. The returned component is stored disabled; the pickup enables it as it plays it.
// Call before the pickup's script, which refers to it.
Animation* BuildSamplePickupCollectMotion(
    LevelSceneWriter& writer, Radir::GameObject& pickup, Sprite& sprite, const ColorRGBAf& colour);

// The look of a bonus pickup and its animator, whose "Collect" trigger swaps the look for a copy
// that plays the same motion as it shows, and half a second later destroys the pickup
// (`BonusCollectible`'s own DestroySelf).
bool BuildSampleBonusCollectMotion(
    LevelSceneWriter& writer, Radir::GameObject& pickup, Sprite& sprite, const ColorRGBAf& colour);
