/*
 * Answers the engine's questions about the iOS host: folders, backup exclusion, system language,
 * idle timer and device generation. InstallLocalFileSystemHostServices hands three of these
 * functions to the local file system as plain function pointers, and the rest are called directly.
 * Folder texts and the language number sit in globals without a lock, so the first calls must not
 * race.
 */
#include "Runtime/Platform/iOS/ApplicationFolders.h"

#include "Platform/AppKit/FileAttributes.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"
#include "Runtime/Serialization/Files/FileTypes.h"
#include "Runtime/Serialization/Files/LocalFileSystemiPhone.h"

#include <cstring>
#include <string>

namespace
{
constexpr const char* kBackupAttribute = "com.apple.MobileBackup";
// One past the highest number in the language table, so it cannot be mistaken for a listed
// language.
constexpr int kUnknownSystemLanguage = 42;
constexpr uint32_t kBackupExclusionBits = kFileFlagExcludeFromBackup | kFileFlagExcludeFromBackupForced;

// Process-wide answers, never freed.
std::string* gBundlePath = nullptr;
std::string* gCachesPath = nullptr;
// Negative means not asked yet; every answer of SystemLanguageFromCode is 0 or more.
int gSystemLanguage = -1;

// The first non-empty answer is kept for good, so the returned pointer stays valid. An empty
// answer is not kept: the caller gets null, and a later call can still succeed.
const char* KeepFolder(std::string*& kept, const std::string& answer)
{
    if (kept == nullptr && !answer.empty())
        kept = new std::string(answer);
    return kept != nullptr ? kept->c_str() : nullptr;
}

struct LanguageRow
{
    const char* code;
    int number;
};

// Row order matters to the two-letter search, which takes the first match: plain "zh" stands
// before its longer forms. Several codes may share a number, such as "he" and "iw" with 17.
constexpr LanguageRow kLanguageTable[] = {{"af", 0}, {"ar", 1}, {"eu", 2}, {"be", 3}, {"bg", 4}, {"ca", 5}, {"zh", 6},
    {"zh-Hans", 40}, {"zh-Hant", 41}, {"zh-HK", 41}, {"hr", 31}, {"cs", 7}, {"da", 8}, {"nl", 9}, {"en", 10},
    {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18},
    {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26},
    {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34},
    {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39}};
static_assert(sizeof(kLanguageTable) / sizeof(kLanguageTable[0]) == 47);

const char* BundlePathForFileSystem()
{
    return GetBundlePath();
}

const char* CachesPathForFileSystem()
{
    return GetCachesPathText();
}
} // namespace

const char* GetBundlePath()
{
    return KeepFolder(gBundlePath, GetMainBundlePath());
}

const char* GetCachesPathText()
{
    return KeepFolder(gCachesPath, GetCachesPath());
}

bool SetExcludedFromBackup(const char* path, bool excluded)
{
    if (!excluded)
        return RemoveFileExtendedAttribute(path, kBackupAttribute);
    const uint8_t one = 1;
    return SetFileExtendedAttribute(path, kBackupAttribute, &one, 1);
}

bool SetFileBackupFlags(const char* path, uint32_t mask, uint32_t flags)
{
    const bool exclude = (flags & kBackupExclusionBits) != 0;
    // The forced bit is tested first, so it decides when the mask holds both. Mask 8 with flags 0
    // removes the exclusion, whereas mask 1 with flags 0 changes nothing and still reports
    // success.
    if ((mask & kFileFlagExcludeFromBackupForced) != 0)
        return SetExcludedFromBackup(path, exclude);
    if ((mask & kFileFlagExcludeFromBackup) != 0 && exclude)
        return SetExcludedFromBackup(path, true);
    return true;
}

void InstallLocalFileSystemHostServices()
{
    LocalFileSystemiPhone::HostServices services;
    services.getBundlePath = &BundlePathForFileSystem;
    services.getCachesPath = &CachesPathForFileSystem;
    services.applyBackupFileFlags = &SetFileBackupFlags;
    LocalFileSystemiPhone::SetHostServices(services);
}

int SystemLanguageFromCode(const char* code)
{
    if (code == nullptr)
        return kUnknownSystemLanguage;
    // "zh-Hans" matches exactly and gives 40. "en-GB" has no row of its own, so the second loop
    // compares "en" and gives 10.
    for (const LanguageRow& row : kLanguageTable)
    {
        if (std::strcmp(row.code, code) == 0)
            return row.number;
    }
    if (std::strlen(code) >= 2)
    {
        for (const LanguageRow& row : kLanguageTable)
        {
            if (std::strncmp(row.code, code, 2) == 0)
                return row.number;
        }
    }
    return kUnknownSystemLanguage;
}

int GetSystemLanguage()
{
    if (gSystemLanguage < 0)
        gSystemLanguage = SystemLanguageFromCode(GetPreferredLanguage());
    return gSystemLanguage;
}

const char* GetLaunchStoryboardName()
{
    return nullptr;
}

bool IsIdleTimerEnabled()
{
    // The platform's flag says whether the timer is disabled, so both the getter and the setter
    // invert it.
    return !PlatformIdleTimerDisabled();
}

void SetIdleTimerEnabled(bool enabled)
{
    SetPlatformIdleTimerDisabled(!enabled);
}

int GetDeviceGenerationForEngine()
{
    return GetDeviceGeneration();
}
