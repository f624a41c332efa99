#include "Runtime/Platform/iOS/HostNotifications.h"

namespace
{
std::vector<PlatformDictionary> gLocalNotifications;
std::vector<PlatformDictionary> gRemoteNotifications;
std::string gRemoteNotificationDeviceToken;
std::string gRemoteNotificationError;
} // namespace

void HostApiReceivedLocalNotification(const PlatformDictionary& notification)
{
    gLocalNotifications.push_back(notification);
}

void HostApiReceivedRemoteNotification(const PlatformDictionary& payload)
{
    gRemoteNotifications.push_back(payload);
}

void HostApiSetRemoteNotificationDeviceToken(const std::string& deviceToken)
{
    gRemoteNotificationDeviceToken = deviceToken;
}

void HostApiSetRemoteNotificationError(const std::string& error)
{
    gRemoteNotificationError = error;
}

const std::vector<PlatformDictionary>& GetReceivedLocalNotifications()
{
    return gLocalNotifications;
}

const std::vector<PlatformDictionary>& GetReceivedRemoteNotifications()
{
    return gRemoteNotifications;
}

const std::string& GetRemoteNotificationDeviceToken()
{
    return gRemoteNotificationDeviceToken;
}

const std::string& GetRemoteNotificationError()
{
    return gRemoteNotificationError;
}

void ClearReceivedNotifications()
{
    gLocalNotifications.clear();
    gRemoteNotifications.clear();
    gRemoteNotificationDeviceToken.clear();
    gRemoteNotificationError.clear();
}
