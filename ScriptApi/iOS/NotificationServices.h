/*
 * Declares the static entry points for notifications; scripts need no instance, and the class has
 * no fields.
 */
#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/iOS/LocalNotification.h"
#include "ScriptApi/iOS/NotificationEnums.h"
#include "ScriptApi/iOS/RemoteNotification.h"

#include <cstdint>

namespace RadirEngine::iOS
{
// Scheduling, registration, the device token and the received remote notifications.
struct NotificationServices : managed::Object
{
    // Makes a new array at each call, so fetch it once instead of inside a loop.
    static managed::ArrayOf<RemoteNotification*>* GetRemoteNotifications();
    static void Register(NotificationType types);

    static void ScheduleLocalNotification(LocalNotification* notification);
    static int32_t get_remoteNotificationCount();
    // Indexes start at 0 and end one below the remote notification count.
    static RemoteNotification* GetRemoteNotification(int32_t index);
    static void ClearRemoteNotifications();
    // Unlike Register, leaves remote registration to the caller.
    static void RegisterForNotifications(NotificationType types, bool registerForRemote);
    static managed::ArrayOf<uint8_t>* get_deviceToken();
};
RADIR_MANAGED_TYPE(NotificationServices);
} // namespace RadirEngine::iOS
