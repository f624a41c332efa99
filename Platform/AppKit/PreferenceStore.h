#pragma once

#include <string>

// The stand-in for the platform's user defaults: text values by key, kept in the file
// "Preferences.txt" of the player data folder and read once per folder. Thread-safe.

// The value stored under the key, or defaultValue when there is none.
std::string GetPreferenceText(const std::string& key, const std::string& defaultValue);

// Stores the value and rewrites the file (atomically, through a temporary file and a rename).
// False when the file could not be written; the value is still kept for this run.
bool SetPreferenceText(const std::string& key, const std::string& value);
