#pragma once

#include "Game/Flow/Sound/FadingSound.h"

namespace Game
{
// A looping sound (the boost loop) that fades in to `targetLevel` while on and out after a
// release, both at rate 12 on unscaled time.
struct LoopingSound : FadingSound
{
    static constexpr float kRate = 12.0f;

    float targetLevel;

    void Construct() { targetLevel = 0.8f; }
    void Play();
    void Resume();

    void Start() { StartSilent(); }
    void Update() { FadeTowards(active ? targetLevel : 0.0f, kRate); }
};
RADIR_MANAGED_TYPE(LoopingSound);
} // namespace Game
