#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>
#include <string_view>

// Folder and preference services of the download caches, the script API and the
// hardware-statistics report.

// basePath followed directly by 32 hex digits of a random GUID, created as a new folder; up to
// `attempts` tries. Empty text when every attempt failed (each failure is logged as a warning).
CoreString CreateTemporaryCacheDirectory(std::string_view basePath, int attempts);
void CreateRandomGuid(uint8_t guid[16]);
// "Shared"
const char* GetDefaultCacheFolderName();
// The host's documents folder, created when missing; empty when there is none or it cannot be made.
CoreString GetPersistentDataFolder();

CoreString GetStringPreference(const char* key);
bool SetStringPreference(const char* key, const char* value);
// "yes" is true, "no" false (exactly); anything else or a missing key gives defaultValue.
bool GetBoolPreference(const char* key, bool defaultValue);
bool SetBoolPreference(const char* key, bool value);
