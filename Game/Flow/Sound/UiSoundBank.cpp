/*
 * Registers the bank and its ten clips with the scripting runtime; there is no logic beyond the
 * getters in the header.
 */
#include "Game/Flow/Sound/UiSoundBank.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RADIR_MANAGED_CLASS(UiSoundBank, RadirEngine::ScriptableObject, kGameNamespace, "UiSoundBank")
{
    RADIR_FIELD(sound1);
    RADIR_FIELD(sound2);
    RADIR_FIELD(sound3);
    RADIR_FIELD(sound4);
    RADIR_FIELD(sound5);
    RADIR_FIELD(sound6);
    RADIR_FIELD(sound7);
    RADIR_FIELD(sound8);
    RADIR_FIELD(sound9);
    RADIR_FIELD(sound10);
    // Each getter is registered beside its field, so a new clip needs a line in both groups as
    // well as in the header.
    RADIR_METHOD(get_Sound1);
    RADIR_METHOD(get_Sound2);
    RADIR_METHOD(get_Sound3);
    RADIR_METHOD(get_Sound4);
    RADIR_METHOD(get_Sound5);
    RADIR_METHOD(get_Sound6);
    RADIR_METHOD(get_Sound7);
    RADIR_METHOD(get_Sound8);
    RADIR_METHOD(get_Sound9);
    RADIR_METHOD(get_Sound10);
}
} // namespace Game
