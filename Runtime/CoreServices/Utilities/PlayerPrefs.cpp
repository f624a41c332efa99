/*
 * Turns typed reads and writes of player settings into calls on the platform's preference store.
 * Keys pass through DefaultsKey on both the write and the read side, so the two agree on the
 * stored name. Getters look at the type code of the stored value before they convert it.
 */
#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"

#include "Platform/AppKit/PreferenceStore.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
// Keys that differ only in these characters share one entry: "a@b" and "a_b" both become "a_b".
std::string DefaultsKey(const CoreString& key)
{
    // Up to the first NUL byte, as the platform's strings end there.
    std::string text(key.c_str(), strnlen(key.c_str(), key.size()));
    for (char& c : text)
    {
        if (c == '@')
            c = '_';
    }
    return text;
}
} // namespace

CoreString PlayerPrefs::ToDefaultsKey(const CoreString& key)
{
    const std::string text = DefaultsKey(key);
    return CoreString(text.c_str(), text.size());
}

bool PlayerPrefs::SetInt(const CoreString& key, int32_t value)
{
    return SetPreferenceValue(DefaultsKey(key), PreferenceValue::Integer(int64_t(value)));
}

bool PlayerPrefs::SetFloat(const CoreString& key, float value)
{
    return SetPreferenceValue(DefaultsKey(key), PreferenceValue::Float(value));
}

bool PlayerPrefs::SetString(const CoreString& key, const CoreString& value)
{
    return SetPreferenceValue(
        DefaultsKey(key), PreferenceValue::Text(std::string(value.c_str(), strnlen(value.c_str(), value.size()))));
}

int32_t PlayerPrefs::GetInt(const CoreString& key, int32_t defaultValue)
{
    PreferenceValue value;
    if (!GetPreferenceValue(DefaultsKey(key), value))
        return defaultValue;
    // The integer codes of char, int, short, long and long long, signed and unsigned; a float, a
    // double, a boolean or a text answers the default.
    if (value.type == '\0' || std::string_view("cCiIsSlLqQ").find(value.type) == std::string_view::npos)
        return defaultValue;
    // Keeps the low 32 bits of a wider stored integer: 4294967297 reads back as 1.
    return int32_t(uint32_t(uint64_t(value.integer)));
}

float PlayerPrefs::GetFloat(const CoreString& key, float defaultValue)
{
    PreferenceValue value;
    // A stored integer is not converted; it answers the default, as a missing key does.
    if (!GetPreferenceValue(DefaultsKey(key), value) || (value.type != 'f' && value.type != 'd'))
        return defaultValue;
    return float(value.real);
}

CoreString PlayerPrefs::GetString(const CoreString& key, const CoreString& defaultValue)
{
    PreferenceValue value;
    // Only a value with the text type code is accepted; numbers are not formatted into text.
    if (!GetPreferenceValue(DefaultsKey(key), value) || value.type != '@')
        return defaultValue;
    return CoreString(value.text.c_str(), strnlen(value.text.c_str(), value.text.size()));
}

bool PlayerPrefs::HasKey(const CoreString& key)
{
    PreferenceValue value;
    // Any stored type counts, so a key can exist while a getter of another kind still answers its
    // default.
    return GetPreferenceValue(DefaultsKey(key), value);
}

void PlayerPrefs::Sync()
{
    SynchronizePreferences();
}

bool PlayerPrefs::HasUnsyncedChanges()
{
    return HasUnsynchronizedPreferences();
}
