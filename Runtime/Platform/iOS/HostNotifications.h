#pragma once

#include "Platform/AppKit/PlatformDictionary.h"

#include <string>
#include <vector>

// The notifications the host hands to the engine, kept (as copies) until the engine's
// notification services read them. Main thread only.
void HostApiReceivedLocalNotification(const PlatformDictionary& notification);
void HostApiReceivedRemoteNotification(const PlatformDictionary& payload);
// Replaces the token kept before.
void HostApiSetRemoteNotificationDeviceToken(const std::string& deviceToken);
void HostApiSetRemoteNotificationError(const std::string& error);

const std::vector<PlatformDictionary>& GetReceivedLocalNotifications();
const std::vector<PlatformDictionary>& GetReceivedRemoteNotifications();
const std::string& GetRemoteNotificationDeviceToken();
const std::string& GetRemoteNotificationError();
void ClearReceivedNotifications();
