#pragma once

#include "Platform/AppKit/PlatformValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The platform's local notification: what fires when, with which texts, sound and user info.
// Texts that are not set are empty optionals. The calendar and time zone are identifiers.
struct PlatformLocalNotification
{
    std::optional<double> fireDate; // seconds since 2001-01-01 00:00:00 UTC
    std::optional<std::string> timeZone;
    uint64_t repeatInterval = 0;
    std::optional<std::string> repeatCalendar;
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    bool hasAction = true;
    std::optional<std::string> alertLaunchImage;
    int64_t applicationIconBadgeNumber = 0;
    std::optional<std::string> soundName;
    PlatformValue::Ref userInfo; // a dictionary, or null
};

// The sound name that stands for the system's default sound.
extern const char* const kPlatformDefaultSoundName;
// The identifier of a calendar the platform knows ("gregorian", ...), "" for an unknown one.
std::string PlatformCalendarIdentifierOf(const std::string& identifier);
// The user's current calendar.
const char* PlatformCurrentCalendarIdentifier();
// True for a time zone the system has: "UTC", "GMT" or a name under the zone database; names
// that could leave the database folder are unknown.
bool PlatformIsKnownTimeZone(const std::string& name);

// What the application asked of the notification system, recorded in order (the stand-in shows
// nothing). Main thread.
void PlatformScheduleLocalNotification(const PlatformLocalNotification& notification);
const std::vector<PlatformLocalNotification>& GetScheduledLocalNotifications();
void PlatformRegisterUserNotificationSettings(uint32_t typeMask);
const std::vector<uint32_t>& GetRegisteredNotificationSettings();
// Asks for a device token: on the next run-loop pass the application delegate hears the token
// set below, or the failure set below, or nothing when neither is set.
void PlatformRegisterForRemoteNotifications();
int GetRemoteNotificationRegistrationCount();
void SetPlatformRemoteNotificationDeviceToken(std::string token);
void SetPlatformRemoteNotificationRegistrationError(std::string error);
// Back to nothing recorded and no token (tests).
void ResetPlatformNotifications();
