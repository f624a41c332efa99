/*
 * Records what the application asks of the notification system in file-level lists and a counter
 * that can be read back and reset. Remote registration also queues a callback on the main run
 * loop, which reports the stored token or error to the application delegate.
 */
#include "Platform/AppKit/PlatformLocalNotification.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/RunLoop.h"

#include <filesystem>

const char* const kPlatformDefaultSoundName = "UILocalNotificationDefaultSoundName";

namespace
{
std::vector<PlatformLocalNotification> gScheduledLocalNotifications;
std::vector<uint32_t> gRegisteredNotificationSettings;
int gRemoteRegistrations = 0;
std::optional<std::string> gPlatformDeviceToken;
std::optional<std::string> gPlatformRegistrationError;

constexpr const char* kPlatformCalendars[] = {"gregorian", "buddhist", "chinese", "hebrew", "islamic",
    "islamic-civil", "japanese", "roc", "persian", "indian", "iso8601"};
} // namespace

std::string PlatformCalendarIdentifierOf(const std::string& identifier)
{
    for (const char* known : kPlatformCalendars)
    {
        if (identifier == known)
            return identifier;
    }
    return std::string();
}

const char* PlatformCurrentCalendarIdentifier()
{
    return "gregorian";
}

bool PlatformIsKnownTimeZone(const std::string& name)
{
    if (name == "UTC" || name == "GMT")
        return true;
    // An absolute name would replace the database folder when joined to it, and ".." could climb
    // out of it.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        return false;
    std::error_code error;
    // Only a regular file counts, so a folder of zones such as "Europe" is unknown though
    // "Europe/London" can be found. Passing `error` makes a failed lookup answer false instead of
    // throwing.
    return std::filesystem::is_regular_file(std::filesystem::path("/usr/share/zoneinfo") / name, error);
}

void PlatformScheduleLocalNotification(const PlatformLocalNotification& notification)
{
    gScheduledLocalNotifications.push_back(notification);
}

const std::vector<PlatformLocalNotification>& GetScheduledLocalNotifications()
{
    return gScheduledLocalNotifications;
}

void PlatformRegisterUserNotificationSettings(uint32_t typeMask)
{
    gRegisteredNotificationSettings.push_back(typeMask);
}

const std::vector<uint32_t>& GetRegisteredNotificationSettings()
{
    return gRegisteredNotificationSettings;
}

void PlatformRegisterForRemoteNotifications()
{
    ++gRemoteRegistrations;
    // The lambda captures nothing and reads the delegate, token and error when it runs, so values
    // set after this call but before the next pass still count. A token wins when both are set.
    RunLoop::Main().PerformOnNextPass(
        []
        {
            ApplicationDelegate* delegate = GetApplicationDelegate();
            if (delegate == nullptr)
                return;
            if (gPlatformDeviceToken)
                delegate->DidRegisterForRemoteNotifications(*gPlatformDeviceToken);
            else if (gPlatformRegistrationError)
                delegate->DidFailToRegisterForRemoteNotifications(*gPlatformRegistrationError);
        });
}

int GetRemoteNotificationRegistrationCount()
{
    return gRemoteRegistrations;
}

void SetPlatformRemoteNotificationDeviceToken(std::string token)
{
    gPlatformDeviceToken = std::move(token);
}

void SetPlatformRemoteNotificationRegistrationError(std::string error)
{
    gPlatformRegistrationError = std::move(error);
}

// A callback already queued is not cancelled here; it finds neither token nor error and stays
// silent unless one is set again first.
void ResetPlatformNotifications()
{
    gScheduledLocalNotifications.clear();
    gRegisteredNotificationSettings.clear();
    gRemoteRegistrations = 0;
    gPlatformDeviceToken.reset();
    gPlatformRegistrationError.reset();
}
