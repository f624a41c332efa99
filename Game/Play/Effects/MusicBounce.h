#pragma once

#include "Game/Flow/Sound/AudioLevelMeter.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Lifts an object above its starting place with the music's smoothed level, while it is visible.
struct MusicBounce : RadirEngine::MonoBehaviour
{
    float baseScale;
    float scaleJitter;
    float offset;
    float minHeight;
    float maxHeight;
    RadirEngine::Transform* cachedTransform;
    RadirEngine::Vector3 startPosition;
    AudioLevelMeter* meter;
    float scale;

    void Construct();
    void Awake();
    void Start();
    void Update();
    void OnBecameVisible() { set_enabled(true); }
    void OnBecameInvisible() { set_enabled(false); }
};
RADIR_MANAGED_TYPE(MusicBounce);

// An object under a visibility toggle group waits for the group to switch it on.
void DisableUnderToggleGroup(RadirEngine::MonoBehaviour* behaviour);
} // namespace Game
