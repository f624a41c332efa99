#include "Runtime/CoreServices/CommandLine/EngineFolders.h"

#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceStore.h"
#include "Platform/System/Uuid.h"
#include "Runtime/CoreServices/Hashing/HexText.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Paths/DirectoryCreation.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"

CoreString CreateTemporaryCacheDirectory(std::string_view basePath, int attempts)
{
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
    const std::string documents = GetDocumentsFolder();
    if (documents.empty() || !CreateDirectoryRecursive(documents))
        return CoreString();
    return CoreString(documents.c_str(), documents.size());
}

CoreString GetStringPreference(const char* key)
{
    const std::string value = GetPreferenceText(key, std::string());
    return CoreString(value.c_str(), value.size());
}

bool SetStringPreference(const char* key, const char* value)
{
    return SetPreferenceText(key, value);
}

bool GetBoolPreference(const char* key, bool defaultValue)
{
    const std::string value = GetPreferenceText(key, std::string());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

bool SetBoolPreference(const char* key, bool value)
{
    return SetPreferenceText(key, value ? "yes" : "no");
}
