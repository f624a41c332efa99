/*
 * Forwards eight cue calls without arguments to the UI sound player, one method per cue, each
 * going through `Player()`.
 */
#pragma once

#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Lets animation events play the UI sound player's cues.
struct SoundCueRelay : RadirEngine::MonoBehaviour
{
    // Filled once by `Awake` and not fetched again later, so a cue depends on `Awake` having run
    // first.
    UiSoundPlayer* sound;

    void Awake() { sound = UiSoundPlayer::get_Instance(); }
    void PlaySound2() { Player()->PlaySound2(); }
    void PlaySound3() { Player()->PlaySound3(); }
    void PlaySound4() { Player()->PlaySound4(); }
    void PlaySound9() { Player()->PlaySound9(); }
    void PlaySound10() { Player()->PlaySound10(); }
    void PlaySound5() { Player()->PlaySound5(); }
    void PlaySound6() { Player()->PlaySound6(); }
    void PlaySound7() { Player()->PlaySound7(); }

private:
    UiSoundPlayer* Player();
};
RADIR_MANAGED_TYPE(SoundCueRelay);
} // namespace Game
