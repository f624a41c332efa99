#pragma once

#include "Platform/AppKit/PlatformValue.h"

#include <cstdint>
#include <map>
#include <string>

// The stand-in for the platform's user defaults: typed values by key, kept in memory and written
// to the file "Preferences.txt" of the player data folder when synchronised. Read once per
// folder. Of a damaged file the lines that parse are read (one line on the system log, no values
// shown); the next write first renames it to "Preferences.txt.damaged". The file is the user's
// alone (0600, its folders 0700). Thread-safe.

// A stored value. Numbers carry the platform's type code of what was stored ("q" a 64-bit
// integer, "f" a float, "d" a double, or any other one-letter code another writer used); text
// has the code '@'; data '<', arrays '[' and dictionaries '{' (of strings, data, numbers, arrays
// and dictionaries, with string keys) are kept as platform values.
struct PreferenceValue
{
    char type = '@';
    int64_t integer = 0; // integer codes
    double real = 0.0;   // "f" and "d"
    std::string text;    // '@'
    PlatformValue::Ref object; // '<', '[' and '{'

    static PreferenceValue Integer(int64_t value);
    static PreferenceValue Float(float value);
    static PreferenceValue Double(double value);
    static PreferenceValue Text(const std::string& value);
    // Data, an array or a dictionary; any other kind gives a value the store refuses.
    static PreferenceValue Object(PlatformValue::Ref value);
    static PreferenceValue Data(std::string bytes);
};

// False when nothing is stored under the key.
bool GetPreferenceValue(const std::string& key, PreferenceValue& value);
// Replaces whatever was stored under the key, whatever its type; written at the next sync. False,
// with nothing changed, when the store refuses the value: it has no folder to write to, its last
// write failed (a value taken then could be lost while it reads as stored), or the value is no
// property-list value (a date or another class inside, nesting deeper than 64 levels).
bool SetPreferenceValue(const std::string& key, const PreferenceValue& value);
// Writes the store when it changed since it was read or last written, atomically and durably (a
// synced temporary file renamed over the old one, then the folder synced). True when there was
// nothing to write or the write succeeded.
bool SynchronizePreferences();
bool HasUnsynchronizedPreferences();
// Tests: while on, every write of the file fails as a full disk would.
void SetPreferenceWritesFailForTesting(bool fail);

// The file's text from and to values. False for a damaged file, with the values of the lines that
// parse filled in (a last line without its line feed is left out: its value may be cut).
bool ParsePreferenceFile(const std::string& contents, std::map<std::string, PreferenceValue>& values);
std::string FormatPreferenceFile(const std::map<std::string, PreferenceValue>& values);
