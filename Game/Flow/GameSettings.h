#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>

namespace Game
{
// The player's settings, read from and written straight to the player preferences (nothing is
// cached, so a setting survives restarts). Three settings announce every write, also one that
// changes nothing. Class-wide members only.
struct GameSettings : managed::Object
{
    using IntChanged = RadirEngine::Events::EventAction<int32_t>;
    using FloatChanged = RadirEngine::Events::EventAction<float>;

    static inline managed::String* optionChoiceKey = nullptr;
    static inline managed::String* musicVolumeKey = nullptr;
    static inline managed::String* effectsVolumeKey = nullptr;
    static inline managed::String* graphicsLevelKey = nullptr;
    static inline managed::String* recordingKey = nullptr;
    static inline managed::String* swapTouchSidesKey = nullptr;
    static inline IntChanged* OptionChoiceChanged = nullptr;
    static inline FloatChanged* MusicVolumeChanged = nullptr;
    static inline FloatChanged* EffectsVolumeChanged = nullptr;

    static int32_t get_OptionChoice();
    static void set_OptionChoice(int32_t value);
    static float get_MusicVolume();
    static void set_MusicVolume(float value);
    static float get_EffectsVolume();
    static void set_EffectsVolume(float value);
    static int32_t get_GraphicsLevel();
    static void set_GraphicsLevel(int32_t value);
    static bool get_IsRecordingEnabled();
    static void set_IsRecordingEnabled(bool value);
    static bool get_SwapTouchSides();
    static void set_SwapTouchSides(bool value);

    static void add_OptionChoiceChanged(IntChanged* handler);
    static void remove_OptionChoiceChanged(IntChanged* handler);
    static void add_MusicVolumeChanged(FloatChanged* handler);
    static void remove_MusicVolumeChanged(FloatChanged* handler);
    static void add_EffectsVolumeChanged(FloatChanged* handler);
    static void remove_EffectsVolumeChanged(FloatChanged* handler);

    // The device rule of the quality and recording defaults: the models that run the full game.
    static bool IsCapableDevice(int32_t generation);

private:
    static void EnsureKeys();
};
RADIR_MANAGED_TYPE(GameSettings);
} // namespace Game
