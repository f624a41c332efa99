#pragma once

#include "ScriptApi/Audio/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// What the held and the looping sound share: a source whose volume is `volume` × `fade`, a fade
// that moves on unscaled time (so it runs on while the game is stopped) and stops the source once
// it falls below 0.05 after a release, and a pause that halts the per-frame step.
struct FadingSound : RadirEngine::MonoBehaviour
{
    static constexpr float kSilence = 0.05f;

    RadirEngine::AudioSource* source;
    bool active;
    float fade;
    float volume;

    float get_Volume() { return volume; }
    void set_Volume(float value) { volume = value; }
    void Release() { active = false; }
    void Pause();

protected:
    void StartSilent();
    // a + (b − a) × f with f clamped to [0, 1], then the silence check after a release.
    void FadeTowards(float target, float rate);
};
RADIR_MANAGED_TYPE(FadingSound);
} // namespace Game
