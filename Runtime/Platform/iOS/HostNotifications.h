#pragma once

#include "Platform/AppKit/PlatformLocalNotification.h"
#include "Platform/AppKit/PlatformValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One received push notification as scripts read it.
struct RemoteNotificationData
{
    std::string alertBody;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    std::string soundName;
    // Every top-level entry except "aps"; null when there is none.
    PlatformValue::Ref userInfo;
};

// Reads "aps" (its "alert" text or dictionary with "body" and "show-view", "badge", "sound");
// every other top-level entry goes to the user info.
RemoteNotificationData ParseRemoteNotification(const PlatformValue& payload);

// What the host reports, kept until scripts read it. Main thread.
//
// Local notifications the host reports are not kept: nothing reads them.
void HostApiReceivedLocalNotification(const PlatformLocalNotification& notification);
void HostApiReceivedRemoteNotification(const PlatformValue::Ref& payload);
// Replaces the token kept before.
void HostApiSetRemoteNotificationDeviceToken(const std::string& deviceToken);
// "unknown error" for an empty description.
void HostApiSetRemoteNotificationError(const std::string& error);

size_t GetRemoteNotificationCount();
// A copy of the record at the index; the caller checks the index.
std::unique_ptr<RemoteNotificationData> CopyRemoteNotificationAt(size_t index);
void ClearRemoteNotifications();
// The token the platform issued last; none before, and none again once a registration starts.
const std::optional<std::string>& GetRemoteNotificationDeviceToken();
const std::string& GetRemoteNotificationError();
// A new remote registration: the error text is emptied and the token dropped.
void BeginRemoteNotificationRegistration();
// Back to nothing received (tests).
void ClearReceivedNotifications();
