/*
 * Reads and writes the player's settings through PlayerPrefs, one key per setting. Each getter and
 * setter first calls EnsureKeys, because the key strings are made on first use and shared as
 * statics. Option choice, music volume and effects volume also invoke a change delegate after the
 * write; graphics level, recording and touch sides change without notice. Where no graphics level
 * or recording choice is stored, the answer comes from the device's generation number instead of a
 * fixed default.
 */
#include "Game/Flow/GameSettings.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/iOS/Device.h"

namespace Game
{
namespace
{
using RadirEngine::PlayerPrefs;

constexpr float kDefaultMusicVolume = 0.4f;
constexpr float kDefaultEffectsVolume = 1.0f;
constexpr int32_t kFullGraphicsLevel = 2;
constexpr int32_t kReducedGraphicsLevel = 1;

// A stored flag is true just when the number is 1: an absent key reads as 0 and gives false, and
// so does a stored 2.
bool StoredAsOne(managed::String* key)
{
    return PlayerPrefs::GetInt(key, 0) == 1;
}
} // namespace

void GameSettings::EnsureKeys()
{
    // The first key stands for all six: once it is set, the rest are taken as made. A key for a
    // new setting has to be created below, or it stays null.
    if (optionChoiceKey != nullptr)
        return;
    optionChoiceKey = managed::String::NewFromUTF8("OptionChoice");
    musicVolumeKey = managed::String::NewFromUTF8("MusicVolume");
    effectsVolumeKey = managed::String::NewFromUTF8("EffectsVolume");
    graphicsLevelKey = managed::String::NewFromUTF8("GraphicsLevel");
    recordingKey = managed::String::NewFromUTF8("RecordingEnabled");
    swapTouchSidesKey = managed::String::NewFromUTF8("SwapTouchSides");
}

bool GameSettings::IsCapableDevice(int32_t generation)
{
    // The list is exact and not a threshold: 26 and 28 qualify, 27 does not. A generation that is
    // not listed gets graphics level 1 and recording off until the player chooses, so a new model
    // has to be added here to start with the full game.
    switch (generation)
    {
    case 21:
    case 24:
    case 25:
    case 26:
    case 28:
    case 10001:
    case 10002:
        return true;
    default:
        return false;
    }
}

int32_t GameSettings::get_OptionChoice()
{
    EnsureKeys();
    return PlayerPrefs::GetInt(optionChoiceKey, 0);
}

void GameSettings::set_OptionChoice(int32_t value)
{
    EnsureKeys();
    PlayerPrefs::SetInt(optionChoiceKey, value);
    // The delegate is null while nobody has subscribed. It is invoked after the write, so a
    // handler that calls the getter reads the new value.
    if (OptionChoiceChanged != nullptr)
        OptionChoiceChanged->Invoke(value);
}

float GameSettings::get_MusicVolume()
{
    EnsureKeys();
    return PlayerPrefs::GetFloat(musicVolumeKey, kDefaultMusicVolume);
}

void GameSettings::set_MusicVolume(float value)
{
    EnsureKeys();
    // The value is stored as given, with no clamping to a range here.
    PlayerPrefs::SetFloat(musicVolumeKey, value);
    if (MusicVolumeChanged != nullptr)
        MusicVolumeChanged->Invoke(value);
}

float GameSettings::get_EffectsVolume()
{
    EnsureKeys();
    return PlayerPrefs::GetFloat(effectsVolumeKey, kDefaultEffectsVolume);
}

void GameSettings::set_EffectsVolume(float value)
{
    EnsureKeys();
    PlayerPrefs::SetFloat(effectsVolumeKey, value);
    if (EffectsVolumeChanged != nullptr)
        EffectsVolumeChanged->Invoke(value);
}

// The device rule answers while the key is absent and is never written, so a later model list
// still decides for a player who never chose.
int32_t GameSettings::get_GraphicsLevel()
{
    EnsureKeys();
    // HasKey tells a player who never chose from one who did. With no key, generation 24 gives 2
    // and generation 27 gives 1; once a 1 is stored, generation 24 gets 1 as well.
    if (!PlayerPrefs::HasKey(graphicsLevelKey))
        return IsCapableDevice(RadirEngine::iOS::Device::get_generation()) ? kFullGraphicsLevel : kReducedGraphicsLevel;
    return PlayerPrefs::GetInt(graphicsLevelKey, 0);
}

void GameSettings::set_GraphicsLevel(int32_t value)
{
    EnsureKeys();
    PlayerPrefs::SetInt(graphicsLevelKey, value);
}

bool GameSettings::get_IsRecordingEnabled()
{
    EnsureKeys();
    // The key test has to come first: StoredAsOne alone would read an absent key as off, also on a
    // device whose default is on.
    if (!PlayerPrefs::HasKey(recordingKey))
        return IsCapableDevice(RadirEngine::iOS::Device::get_generation());
    return StoredAsOne(recordingKey);
}

void GameSettings::set_IsRecordingEnabled(bool value)
{
    EnsureKeys();
    PlayerPrefs::SetInt(recordingKey, value ? 1 : 0);
}

bool GameSettings::get_SwapTouchSides()
{
    EnsureKeys();
    // No device rule applies here, so a player who never chose gets unswapped sides.
    return StoredAsOne(swapTouchSidesKey);
}

void GameSettings::set_SwapTouchSides(bool value)
{
    EnsureKeys();
    PlayerPrefs::SetInt(swapTouchSidesKey, value ? 1 : 0);
}

void GameSettings::add_OptionChoiceChanged(IntChanged* handler)
{
    // The last argument picks adding (true) or removing (false). The combined delegate replaces
    // the field, so the result has to be assigned back for the change to take effect.
    OptionChoiceChanged = CombinedHandler(OptionChoiceChanged, handler, true);
}

void GameSettings::remove_OptionChoiceChanged(IntChanged* handler)
{
    OptionChoiceChanged = CombinedHandler(OptionChoiceChanged, handler, false);
}

void GameSettings::add_MusicVolumeChanged(FloatChanged* handler)
{
    MusicVolumeChanged = CombinedHandler(MusicVolumeChanged, handler, true);
}

void GameSettings::remove_MusicVolumeChanged(FloatChanged* handler)
{
    MusicVolumeChanged = CombinedHandler(MusicVolumeChanged, handler, false);
}

void GameSettings::add_EffectsVolumeChanged(FloatChanged* handler)
{
    EffectsVolumeChanged = CombinedHandler(EffectsVolumeChanged, handler, true);
}

void GameSettings::remove_EffectsVolumeChanged(FloatChanged* handler)
{
    EffectsVolumeChanged = CombinedHandler(EffectsVolumeChanged, handler, false);
}

RADIR_MANAGED_CLASS(GameSettings, managed::Object, kGameNamespace, "GameSettings")
{
    // Abstract and sealed together are how .NET metadata expresses a static class: it can be
    // neither instantiated nor derived from.
    builder.Abstract().Sealed();
    RADIR_STATIC_FIELD(optionChoiceKey).Private();
    RADIR_STATIC_FIELD(musicVolumeKey).Private();
    RADIR_STATIC_FIELD(effectsVolumeKey).Private();
    RADIR_STATIC_FIELD(graphicsLevelKey).Private();
    RADIR_STATIC_FIELD(recordingKey).Private();
    RADIR_STATIC_FIELD(swapTouchSidesKey).Private();
    RADIR_STATIC_FIELD(OptionChoiceChanged).Private();
    RADIR_STATIC_FIELD(MusicVolumeChanged).Private();
    RADIR_STATIC_FIELD(EffectsVolumeChanged).Private();
    RADIR_METHOD(get_OptionChoice);
    RADIR_METHOD(set_OptionChoice);
    RADIR_METHOD(get_MusicVolume);
    RADIR_METHOD(set_MusicVolume);
    RADIR_METHOD(get_EffectsVolume);
    RADIR_METHOD(set_EffectsVolume);
    RADIR_METHOD(get_GraphicsLevel);
    RADIR_METHOD(set_GraphicsLevel);
    RADIR_METHOD(get_IsRecordingEnabled);
    RADIR_METHOD(set_IsRecordingEnabled);
    RADIR_METHOD(get_SwapTouchSides);
    RADIR_METHOD(set_SwapTouchSides);
    RADIR_METHOD(add_OptionChoiceChanged);
    RADIR_METHOD(remove_OptionChoiceChanged);
    RADIR_METHOD(add_MusicVolumeChanged);
    RADIR_METHOD(remove_MusicVolumeChanged);
    RADIR_METHOD(add_EffectsVolumeChanged);
    RADIR_METHOD(remove_EffectsVolumeChanged);
    RADIR_METHOD(IsCapableDevice);
}
} // namespace Game
