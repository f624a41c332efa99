#include "Runtime/Platform/iOS/HostNotifications.h"

#include <vector>

namespace
{
std::vector<RemoteNotificationData> gRemoteNotifications;
std::optional<std::string> gRemoteNotificationDeviceToken;
std::string gRemoteNotificationError;
} // namespace

RemoteNotificationData ParseRemoteNotification(const PlatformValue& payload)
{
    RemoteNotificationData record;
    std::vector<std::pair<PlatformValue::Ref, PlatformValue::Ref>> userInfo;
    for (const auto& [key, value] : payload.entries)
    {
        if (key != nullptr && key->IsString() && key->text == "aps")
        {
            if (value == nullptr || !value->IsDictionary())
                continue;
            if (PlatformValue::Ref alert = value->Find("alert"))
            {
                if (alert->IsDictionary())
                {
                    if (PlatformValue::Ref body = alert->Find("body"))
                        record.alertBody = body->TextValue();
                    if (PlatformValue::Ref showView = alert->Find("show-view"))
                        record.hasAction = showView->BoolValue();
                }
                else
                {
                    record.alertBody = alert->TextValue();
                }
            }
            if (PlatformValue::Ref badge = value->Find("badge"))
                record.applicationIconBadgeNumber = badge->Int32Value();
            if (PlatformValue::Ref sound = value->Find("sound"))
                record.soundName = sound->TextValue();
            continue;
        }
        userInfo.emplace_back(key, value);
    }
    if (!userInfo.empty())
        record.userInfo = PlatformValue::Dictionary(std::move(userInfo));
    return record;
}

void HostApiReceivedLocalNotification(const PlatformLocalNotification&)
{
}

void HostApiReceivedRemoteNotification(const PlatformValue::Ref& payload)
{
    if (payload != nullptr)
        gRemoteNotifications.push_back(ParseRemoteNotification(*payload));
}

void HostApiSetRemoteNotificationDeviceToken(const std::string& deviceToken)
{
    gRemoteNotificationDeviceToken = deviceToken;
}

void HostApiSetRemoteNotificationError(const std::string& error)
{
    gRemoteNotificationError = error.empty() ? std::string("unknown error") : error;
}

size_t GetRemoteNotificationCount()
{
    return gRemoteNotifications.size();
}

std::unique_ptr<RemoteNotificationData> CopyRemoteNotificationAt(size_t index)
{
    return std::make_unique<RemoteNotificationData>(gRemoteNotifications[index]);
}

void ClearRemoteNotifications()
{
    gRemoteNotifications.clear();
}

const std::optional<std::string>& GetRemoteNotificationDeviceToken()
{
    return gRemoteNotificationDeviceToken;
}

const std::string& GetRemoteNotificationError()
{
    return gRemoteNotificationError;
}

void BeginRemoteNotificationRegistration()
{
    gRemoteNotificationError.clear();
    gRemoteNotificationDeviceToken.reset();
}

void ClearReceivedNotifications()
{
    gRemoteNotifications.clear();
    gRemoteNotificationDeviceToken.reset();
    gRemoteNotificationError.clear();
}
