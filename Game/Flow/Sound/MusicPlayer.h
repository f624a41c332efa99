#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "ScriptApi/Audio/AudioClip.h"
#include "ScriptApi/Audio/AudioSource.h"

namespace Game
{
// The background music of the whole run on one looping source: a new track fades the current one
// out quickly, switches the clip (optionally at a random point) and fades in to its level. Fades
// count in scaled time, so a waiting switch holds while the game is stopped.
struct MusicPlayer : SingletonBehaviour<MusicPlayer>
{
    // Fade units per second of game time.
    static constexpr float kFadeOutRate = 8.0f;
    static constexpr float kFadeInRate = 2.0f;
    // Below this the fade counts as silent and the music volume as off.
    static constexpr float kSilence = 0.01f;

    RadirEngine::AudioClip* pendingClip;
    RadirEngine::AudioSource* source;
    float targetLevel;
    float fade;
    float musicVolume;
    bool loop;
    bool randomStart;

    void Play(RadirEngine::AudioClip* clip, bool loopTrack, bool startAtRandom, float level);
    void Stop() { Play(nullptr, false, false, 0.0f); }
    RadirEngine::AudioClip* get_CurrentClip();
    RadirEngine::AudioClip* get_PendingClip() const { return pendingClip; }

    void Awake();
    void Update();
    void OnDestroy();
    void OnMusicVolumeChanged(float volume);

private:
    void SwitchToPending();
};
RADIR_MANAGED_TYPE(MusicPlayer);
} // namespace Game
