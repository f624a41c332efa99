/*
 * Keeps the device's properties in plain file-level variables that setters overwrite and getters
 * answer from, with no locking between them. Some getters fall back on the system instead: uname
 * for the names, the locale environment variables for the languages. Language and country codes
 * are cut from the first preferred language, so setting the languages changes them too. The vendor
 * identifier is read from the player data folder, and made and written there when no valid one is
 * found.
 */
#include "Platform/AppKit/PlatformDevice.h"

#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/System/PrivateFiles.h"
#include "Platform/System/Uuid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <sys/utsname.h>

namespace
{
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in hex digits.
bool IsUuidText(std::string_view text)
{
    // Without the length check a shorter text, even an empty one, could pass the loop below.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (dash ? c != '-' : !hex)
            return false;
    }
    return true;
}

std::string gPlatformSystemVersion = "9.3";
std::string gPlatformMachineName;
// Kept apart from the name so that an empty name, once set, is still answered instead of uname's.
bool gPlatformMachineNameSet = false;
std::vector<std::string> gPlatformLanguages;
// Lets an empty list that was set mean no languages, rather than a return to the environment.
bool gPlatformLanguagesSet = false;
bool gPlatformIdleTimerDisabled = false;
constexpr const char* kZeroUuid = "00000000-0000-0000-0000-000000000000";
std::string gPlatformAdvertisingIdentifier = kZeroUuid;
bool gPlatformAdvertisingTrackingEnabled = false;
std::string gMainBundlePath;
PlatformScreen gPlatformMainScreen {375.0f, 667.0f, 2.0f};

// "en_GB.UTF-8" -> "en-GB"; "C" and "POSIX" name no language.
std::string LanguageTagFromLocale(std::string locale)
{
    // The cut is at the first of either mark: "de_DE@euro" and "de_DE.UTF-8@euro" both leave
    // "de_DE". It comes before the test below, so "C.UTF-8" also counts as no language.
    const size_t cut = locale.find_first_of(".@");
    if (cut != std::string::npos)
        locale.resize(cut);
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return std::string();
    for (char& c : locale)
    {
        if (c == '_')
            c = '-';
    }
    return locale;
}

std::vector<std::string> LanguagesFromEnvironment()
{
    std::vector<std::string> languages;
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr && list[0] != '\0')
    {
        std::string entries = list;
        // "en_GB:de" is 8 long: the first end is 5, the second is 8 as no colon is left, and `at`
        // becomes 9, which ends the loop. After a trailing colon `at` equals the size, giving one
        // last empty entry that is dropped.
        for (size_t at = 0; at <= entries.size();)
        {
            const size_t end = std::min(entries.find(':', at), entries.size());
            const std::string tag = LanguageTagFromLocale(entries.substr(at, end - at));
            if (!tag.empty())
                languages.push_back(tag);
            at = end + 1;
        }
        if (!languages.empty())
            return languages;
    }
    // The first variable that is set decides, even when it names no language: LC_ALL=C hides
    // LANG=en_GB and leaves the list empty.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
        {
            const std::string tag = LanguageTagFromLocale(value);
            if (!tag.empty())
                languages.push_back(tag);
            break;
        }
    }
    return languages;
}
} // namespace

std::string PlatformSystemName()
{
    struct utsname name;
    return uname(&name) == 0 ? std::string(name.sysname) : std::string();
}

std::string PlatformSystemVersion()
{
    return gPlatformSystemVersion;
}

void SetPlatformSystemVersion(const std::string& version)
{
    gPlatformSystemVersion = version;
}

std::string PlatformMachineName()
{
    if (gPlatformMachineNameSet)
        return gPlatformMachineName;
    struct utsname name;
    return uname(&name) == 0 ? std::string(name.machine) : std::string();
}

void SetPlatformMachineName(const std::string& machine)
{
    gPlatformMachineName = machine;
    gPlatformMachineNameSet = true;
}

std::vector<std::string> PlatformPreferredLanguages()
{
    return gPlatformLanguagesSet ? gPlatformLanguages : LanguagesFromEnvironment();
}

void SetPlatformPreferredLanguages(const std::vector<std::string>& languages)
{
    gPlatformLanguages = languages;
    gPlatformLanguagesSet = true;
}

std::string PlatformIdentifierForVendor()
{
    const std::string folder = GetPlayerDataFolder();
    if (folder.empty())
        return std::string();
    const std::string path = folder + "/VendorIdentifier";
    char text[64] = {};
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        // Asking for one byte more than the 36 of an identifier exposes a longer file: 37 come
        // back and it is refused, even if the extra byte is a newline.
        const size_t read = std::fread(text, 1, 37, file);
        std::fclose(file);
        // Anything but one identifier is replaced: its text travels in reports.
        if (read == 36 && IsUuidText(std::string_view(text, 36)))
            return std::string(text, 36);
    }
    const std::string made = RandomUuidText(UuidCase::kUpper);
    CreatePrivateFolders(folder);
    FILE* file = OpenPrivateFileForWriting(path);
    if (file == nullptr)
        return std::string();
    const bool written = std::fwrite(made.data(), 1, 36, file) == 36;
    // SyncAndCloseFile comes first so that it runs even after a short write. An identifier that
    // could not be stored is not answered, since a later call would make a different one.
    return SyncAndCloseFile(file) && written ? made : std::string();
}

std::string PlatformLocaleLanguageCode()
{
    const std::vector<std::string> languages = PlatformPreferredLanguages();
    return languages.empty() ? std::string() : languages[0].substr(0, languages[0].find('-'));
}

std::string PlatformLocaleCountryCode()
{
    const std::vector<std::string> languages = PlatformPreferredLanguages();
    if (languages.empty())
        return std::string();
    // The region is the last subtag ("zh-Hant-TW" -> "TW"): two letters or three digits.
    const std::string& tag = languages[0];
    const size_t dash = tag.rfind('-');
    if (dash == std::string::npos)
        return std::string();
    const std::string region = tag.substr(dash + 1);
    // Testing the length leaves out scripts: "zh-Hant" gives "Hant", four letters, and so no
    // country.
    return region.size() == 2 || region.size() == 3 ? region : std::string();
}

std::string PlatformAdvertisingIdentifier()
{
    // The stored identifier survives while tracking is off and is answered again once tracking is
    // enabled.
    return gPlatformAdvertisingTrackingEnabled ? gPlatformAdvertisingIdentifier : std::string(kZeroUuid);
}

bool PlatformAdvertisingTrackingEnabled()
{
    return gPlatformAdvertisingTrackingEnabled;
}

void SetPlatformAdvertisingIdentifier(const std::string& identifier)
{
    gPlatformAdvertisingIdentifier = identifier;
}

void SetPlatformAdvertisingTrackingEnabled(bool enabled)
{
    gPlatformAdvertisingTrackingEnabled = enabled;
}

bool PlatformIdleTimerDisabled()
{
    return gPlatformIdleTimerDisabled;
}

void SetPlatformIdleTimerDisabled(bool disabled)
{
    gPlatformIdleTimerDisabled = disabled;
}

PlatformScreen PlatformMainScreen()
{
    return gPlatformMainScreen;
}

void SetPlatformMainScreen(const PlatformScreen& screen)
{
    gPlatformMainScreen = screen;
}

std::string GetMainBundlePath()
{
    return gMainBundlePath;
}

void SetMainBundlePath(const std::string& path)
{
    gMainBundlePath = path;
}
