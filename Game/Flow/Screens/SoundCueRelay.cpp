/*
 * Fetches the stored player through `SceneSetup::Present` for each cue, and registers the cue
 * methods by name with the managed runtime, so that animation events can reach them.
 */
#include "Game/Flow/Screens/SoundCueRelay.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
UiSoundPlayer* SoundCueRelay::Player()
{
    return SceneSetup::Present(sound);
}

RADIR_MANAGED_CLASS(SoundCueRelay, RadirEngine::MonoBehaviour, kGameNamespace, "SoundCueRelay")
{
    RADIR_FIELD(sound).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(PlaySound2);
    RADIR_METHOD(PlaySound3);
    RADIR_METHOD(PlaySound4);
    RADIR_METHOD(PlaySound9);
    RADIR_METHOD(PlaySound10);
    RADIR_METHOD(PlaySound5);
    RADIR_METHOD(PlaySound6);
    RADIR_METHOD(PlaySound7);
}
} // namespace Game
