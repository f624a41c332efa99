#pragma once

#include "Game/Flow/Sound/AudioLevelMeter.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Lifts an object above its starting place with one sample of the audio output, while visible.
struct SampleBar : RadirEngine::MonoBehaviour
{
    int32_t sampleIndex;
    bool randomIndex;
    float scale;
    RadirEngine::Transform* cachedTransform;
    RadirEngine::Vector3 startPosition;
    AudioLevelMeter* meter;

    void Construct();
    void Awake();
    void Start();
    void Update();
    void OnBecameVisible() { set_enabled(true); }
    void OnBecameInvisible() { set_enabled(false); }
};
RADIR_MANAGED_TYPE(SampleBar);
} // namespace Game
