#pragma once

#include "Game/Flow/Sound/FadingSound.h"
#include "ScriptApi/Audio/AudioClip.h"

namespace Game
{
// A rising sound held while the player holds a jump: full while held, then fading out fast
// (rate 8, unscaled time) after the release.
struct HeldSound : FadingSound
{
    static constexpr float kReleaseRate = 8.0f;
    static constexpr float kPlayVolume = 0.1f;

    RadirEngine::AudioClip* clip;

    void Play();
    void Resume();

    void Start() { StartSilent(); }
    void Update();
};
RADIR_MANAGED_TYPE(HeldSound);
} // namespace Game
