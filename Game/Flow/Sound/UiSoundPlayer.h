#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "Game/Flow/Sound/UiSoundBank.h"
#include "ScriptApi/Audio/AudioSource.h"

namespace Game
{
// The menus' and screens' sounds for the whole run: one-shots of the bank's clips on a source of
// its own whose volume follows `EffectsVolume`. One-shot volumes above 1 scale the clip above the
// source volume.
struct UiSoundPlayer : SingletonBehaviour<UiSoundPlayer>
{
    static constexpr const char* kMissingBankWarning
        = "UiSoundPlayer: the UI sound bank is missing; menus play no sounds.";

    RadirEngine::AudioSource* source;
    UiSoundBank* bank;

    void PlaySound1() { PlayBankClip(&UiSoundBank::sound1, 1.0f); }
    void PlaySound2() { PlayBankClip(&UiSoundBank::sound2, 0.1f); }
    void PlaySound3() { PlayBankClip(&UiSoundBank::sound3, 0.9f); }
    void PlaySound4() { PlayBankClip(&UiSoundBank::sound4, 0.9f); }
    void PlaySound5() { PlayBankClip(&UiSoundBank::sound5, 1.2f); }
    void PlaySound6() { PlayBankClip(&UiSoundBank::sound6, 1.2f); }
    void PlaySound7() { PlayBankClip(&UiSoundBank::sound7, 1.2f); }
    void PlayIndexedSound(int32_t index);
    void PlaySound8() { PlayBankClip(&UiSoundBank::sound8, 0.5f); }
    void PlaySound9() { PlayBankClip(&UiSoundBank::sound9, 0.7f); }
    void PlaySound10() { PlayBankClip(&UiSoundBank::sound10, 1.1f); }

    void Awake();
    void OnDestroy();
    void OnEffectsVolumeChanged(float value);

private:
    void PlayBankClip(RadirEngine::AudioClip* UiSoundBank::*clip, float volume);
};
RADIR_MANAGED_TYPE(UiSoundPlayer);
} // namespace Game
