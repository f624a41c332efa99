/*
 * Holds the clips for the user interface as plain data in an asset, so that screens can share them
 * without references of their own. Code reads the clips through the getters.
 */
#pragma once

#include "ScriptApi/Assets/ScriptableObject.h"
#include "ScriptApi/Audio/AudioClip.h"

namespace Game
{
// The ten clips of the menus and screens, one asset in the resources.
struct UiSoundBank : RadirEngine::ScriptableObject
{
    // Names the asset by its place in the resources, so moving or renaming the asset means
    // changing this too.
    static constexpr const char* kPath = "Sounds/UiSoundBank";

    RadirEngine::AudioClip* sound1;
    RadirEngine::AudioClip* sound2;
    RadirEngine::AudioClip* sound3;
    RadirEngine::AudioClip* sound4;
    RadirEngine::AudioClip* sound5;
    RadirEngine::AudioClip* sound6;
    RadirEngine::AudioClip* sound7;
    RadirEngine::AudioClip* sound8;
    RadirEngine::AudioClip* sound9;
    RadirEngine::AudioClip* sound10;

    // The getters return the slot unchecked: an empty one reaches the caller as null.
    RadirEngine::AudioClip* get_Sound1() const { return sound1; }
    RadirEngine::AudioClip* get_Sound2() const { return sound2; }
    RadirEngine::AudioClip* get_Sound3() const { return sound3; }
    RadirEngine::AudioClip* get_Sound4() const { return sound4; }
    RadirEngine::AudioClip* get_Sound5() const { return sound5; }
    RadirEngine::AudioClip* get_Sound6() const { return sound6; }
    RadirEngine::AudioClip* get_Sound7() const { return sound7; }
    RadirEngine::AudioClip* get_Sound8() const { return sound8; }
    RadirEngine::AudioClip* get_Sound9() const { return sound9; }
    RadirEngine::AudioClip* get_Sound10() const { return sound10; }
};
RADIR_MANAGED_TYPE(UiSoundBank);
} // namespace Game
