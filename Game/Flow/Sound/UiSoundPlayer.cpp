/*
 * Plays menu sounds as one-shots on an audio source that it adds to its own object. Awake prepares
 * the source, loads the clip bank and starts listening for effects volume changes; OnDestroy ends
 * that subscription. The numbered play methods, and PlayIndexedSound through them, end in
 * PlayBankClip, which stays silent while the bank or the source is null.
 */
#include "Game/Flow/Sound/UiSoundPlayer.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Assets/Resources.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace Game
{
namespace
{
// Subscribing and unsubscribing both get their handler here, so the two name the same target and
// method.
GameSettings::FloatChanged* VolumeHandler(UiSoundPlayer* player)
{
    return HandlerOf<GameSettings::FloatChanged>(player, "OnEffectsVolumeChanged", 1);
}
} // namespace

void UiSoundPlayer::Awake()
{
    SingletonBehaviour::Awake();
    source = get_gameObject()->AddComponent<RadirEngine::AudioSource>();
    source->set_bypassEffects(true);
    source->set_bypassListenerEffects(true);
    source->set_bypassReverbZones(true);
    source->set_loop(true);
    RadirEngine::Object* asset
        = RadirEngine::Resources::LoadAnyObject(managed::String::NewFromUTF8(UiSoundBank::kPath));
    // A null asset passes this check and leaves the bank null, while an asset of another class
    // raises before the volume is set or the handler added.
    if (asset != nullptr && !managed::IsInstanceOf(asset, managed::ClassOf<UiSoundBank>()))
        managed::RaiseInvalidCast("Specified cast is not valid.");
    bank = static_cast<UiSoundBank*>(asset);
    // Without its bank every cue raised a null-reference error into the menu's event chain: the
    // menus stay silent instead, with one warning.
    if (bank == nullptr)
        RadirEngine::ScriptLog::Warning(managed::String::NewFromUTF8(kMissingBankWarning));
    // The handler brings later changes only, so the current volume is copied once here.
    source->set_volume(GameSettings::get_EffectsVolume());
    GameSettings::add_EffectsVolumeChanged(VolumeHandler(this));
}

void UiSoundPlayer::OnDestroy()
{
    GameSettings::remove_EffectsVolumeChanged(VolumeHandler(this));
    SingletonBehaviour::OnDestroy();
}

void UiSoundPlayer::OnEffectsVolumeChanged(float value)
{
    if (source != nullptr)
        source->set_volume(value);
}

void UiSoundPlayer::PlayIndexedSound(int32_t index)
{
    // Index 0 plays sound5, 1 plays sound6 and 2 plays sound7; a negative or larger index is
    // ignored.
    switch (index)
    {
    case 0:
        PlaySound5();
        break;
    case 1:
        PlaySound6();
        break;
    case 2:
        PlaySound7();
        break;
    default:
        break;
    }
}

// The clip comes as a member pointer, so callers can name it without touching the bank, which is
// read only after the null check.
void UiSoundPlayer::PlayBankClip(RadirEngine::AudioClip* UiSoundBank::*clip, float volume)
{
    if (bank != nullptr && source != nullptr)
        source->PlayOneShot(bank->*clip, volume);
}

RADIR_MANAGED_CLASS(UiSoundPlayer, SingletonBehaviour<UiSoundPlayer>, kGameNamespace, "UiSoundPlayer")
{
    RADIR_FIELD(source).Private();
    RADIR_FIELD(bank).Private();
    RADIR_METHOD(PlaySound1);
    RADIR_METHOD(PlaySound2);
    RADIR_METHOD(PlaySound3);
    RADIR_METHOD(PlaySound4);
    RADIR_METHOD(PlaySound5);
    RADIR_METHOD(PlaySound6);
    RADIR_METHOD(PlaySound7);
    RADIR_METHOD(PlayIndexedSound);
    RADIR_METHOD(PlaySound8);
    RADIR_METHOD(PlaySound9);
    RADIR_METHOD(PlaySound10);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(OnDestroy).Private();
    RADIR_METHOD(OnEffectsVolumeChanged).Private();
}
} // namespace Game
