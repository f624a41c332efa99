#pragma once

#include <string>
#include <vector>

// The device the application runs on, as the system reports it. Values a test may set stand in
// for other devices; main thread only.

// The system's name and version text ("9.3" on this machine unless set).
std::string PlatformSystemName();
std::string PlatformSystemVersion();
void SetPlatformSystemVersion(const std::string& version);

// The hardware model text ("hw.machine"): this machine's architecture unless set.
std::string PlatformMachineName();
void SetPlatformMachineName(const std::string& machine);

// The user's preferred languages, most preferred first, as language tags ("en-GB"): from
// LANGUAGE, else LC_ALL, LC_MESSAGES or LANG, unless set.
std::vector<std::string> PlatformPreferredLanguages();
void SetPlatformPreferredLanguages(const std::vector<std::string>& languages);

// The current locale's language and country codes ("en", "GB"): the parts of the first
// preferred language tag; "" where the tag has none.
std::string PlatformLocaleLanguageCode();
std::string PlatformLocaleCountryCode();

// The advertising identifier (a UUID text) and whether the user lets advertisers track them.
// Tracking is limited until a test says otherwise, and a limited device answers the identifier
// of zeros, as the system does.
std::string PlatformAdvertisingIdentifier();
bool PlatformAdvertisingTrackingEnabled();
void SetPlatformAdvertisingIdentifier(const std::string& identifier);
void SetPlatformAdvertisingTrackingEnabled(bool enabled);

// The identifier for this application's vendor: a UUID text kept in the player data folder
// ("VendorIdentifier"), made on first use; empty when it cannot be kept.
std::string PlatformIdentifierForVendor();

// Whether the system may dim and lock the screen when nobody touches it.
bool PlatformIdleTimerDisabled();
void SetPlatformIdleTimerDisabled(bool disabled);

// The main screen: its size in points (portrait) and the pixels per point.
struct PlatformScreen
{
    float width;
    float height;
    float scale;
};
PlatformScreen PlatformMainScreen();
// Tests stand another device's screen in (375 x 667 points at 2x until then).
void SetPlatformMainScreen(const PlatformScreen& screen);

// The folder of the application bundle: its player data folder is "<bundle>/Data". Set by the
// program at start; empty until then.
std::string GetMainBundlePath();
void SetMainBundlePath(const std::string& path);
