#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// The player's small persistent key/value store over the platform's user defaults: integers,
// floats and strings under text keys. Keys become user-defaults keys with every "@" replaced by
// "_". Each getter accepts only its own kind of stored value and otherwise answers the default.
// Writes reach the disk when synchronised: on pause, resume and shutdown, and at the end of any
// frame that changed the store. Main thread.
class PlayerPrefs
{
public:
    static CoreString ToDefaultsKey(const CoreString& key);

    // False, with nothing stored, when the store refuses the value (SetPreferenceValue).
    static bool SetInt(const CoreString& key, int32_t value);
    static bool SetFloat(const CoreString& key, float value);
    static bool SetString(const CoreString& key, const CoreString& value);

    static int32_t GetInt(const CoreString& key, int32_t defaultValue = 0);
    static float GetFloat(const CoreString& key, float defaultValue = 0.0f);
    static CoreString GetString(const CoreString& key, const CoreString& defaultValue = CoreString());
    static bool HasKey(const CoreString& key);

    static void Sync();
    // Whether a change waits for the next sync.
    static bool HasUnsyncedChanges();
};
