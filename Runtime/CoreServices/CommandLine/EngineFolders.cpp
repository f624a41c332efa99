/*
 * Makes uniquely named cache folders, finds the documents folder and reads and writes preferences
 * through PlayerPrefs. Folder failures come back as empty text, so callers test for that. Booleans
 * share the string store as the words "yes" and "no", so the string getter can read them too.
 */
#include "Runtime/CoreServices/CommandLine/EngineFolders.h"

#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/System/Uuid.h"
#include "Runtime/CoreServices/Hashing/HexText.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/DirectoryCreation.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"

CoreString CreateTemporaryCacheDirectory(std::string_view basePath, int attempts)
{
    // An existing name and a failed creation each use up one attempt, and the next one draws a new
    // GUID. With attempts at 0 or below the loop is skipped and empty text returns without a
    // warning.
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        uint8_t guid[16];
        CreateRandomGuid(guid);
        CoreString path(basePath);
        path += GuidToHexText(guid);
        if (ExistsAt(path))
        {
            WriteLogEntry(FormatString("Temporary cache directory '%s' exists", path.c_str()).c_str(), 0, __FILE_NAME__,
                __LINE__, kLogModeScriptWarning, 0);
            continue;
        }
        if (!CreateSingleDirectory(path))
        {
            WriteLogEntry(FormatString("Failed to create temporary cache directory '%s'", path.c_str()).c_str(), 0,
                __FILE_NAME__, __LINE__, kLogModeScriptWarning, 0);
            continue;
        }
        return path;
    }
    return CoreString();
}

void CreateRandomGuid(uint8_t guid[16])
{
    GenerateRandomUuid(guid);
}

const char* GetDefaultCacheFolderName()
{
    return "Shared";
}

CoreString GetPersistentDataFolder()
{
    const std::string documents = GetDocumentsPath();
    // The empty check comes first, so no creation is tried without a path.
    if (documents.empty() || !CreateDirectoryRecursive(documents))
        return CoreString();
    return CoreString(documents.c_str(), documents.size());
}

CoreString GetStringPreference(const char* key)
{
    // The key must not be null: building the CoreString measures it with strlen.
    return PlayerPrefs::GetString(CoreString(key));
}

bool SetStringPreference(const char* key, const char* value)
{
    return PlayerPrefs::SetString(CoreString(key), CoreString(value));
}

bool GetBoolPreference(const char* key, bool defaultValue)
{
    const CoreString value = PlayerPrefs::GetString(CoreString(key));
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    // Matching is exact, so a stored "Yes" or "1" also ends here.
    return defaultValue;
}

bool SetBoolPreference(const char* key, bool value)
{
    return PlayerPrefs::SetString(CoreString(key), CoreString(value ? "yes" : "no"));
}
