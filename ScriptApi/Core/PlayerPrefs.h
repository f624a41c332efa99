#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// Preferences kept by the platform between runs. An at-sign in a key reads as an underscore; each
// getter answers only a value stored as its own kind, else the default.
struct PlayerPrefs : managed::Object
{
    // Raise PreferenceStoreException when the store refuses the value.
    static void SetInt(managed::String* key, int32_t value);
    static void SetFloat(managed::String* key, float value);
    static void SetString(managed::String* key, managed::String* value);

    static int32_t GetInt(managed::String* key, int32_t defaultValue);
    static int32_t GetIntOrZero(managed::String* key) { return GetInt(key, 0); }
    static float GetFloat(managed::String* key, float defaultValue);
    static float GetFloatOrZero(managed::String* key) { return GetFloat(key, 0.0f); }
    static managed::String* GetString(managed::String* key, managed::String* defaultValue);
    static bool HasKey(managed::String* key);

    static bool TrySetInt(managed::String* key, int32_t value);
    static bool TrySetFloat(managed::String* key, float value);
    static bool TrySetSetString(managed::String* key, managed::String* value);
};
RADIR_MANAGED_TYPE(PlayerPrefs);

// The message of the setters' PreferenceStoreException.
inline constexpr const char* kPreferenceNotStoredMessage = "Could not store preference value";
} // namespace RadirEngine
