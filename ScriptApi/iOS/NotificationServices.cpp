/*
 * Connects scripts to the host's notification centre. It keeps no state: the received
 * notifications, their count and the device token are asked of the host at each call. Most methods
 * forward directly, while GetRemoteNotifications and Register are built on the other calls.
 */
#include "ScriptApi/iOS/NotificationServices.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

// Member is joined to the class name at compile time and must match the managed signature exactly,
// parameter types included.
#define RADIR_NS_CALL(Type, Member) RADIR_INTERNAL_CALL(Type, "RadirEngine.iOS.NotificationServices::" Member)

namespace RadirEngine::iOS
{
managed::ArrayOf<RemoteNotification*>* NotificationServices::GetRemoteNotifications()
{
    // The count is read once and sizes both the array and the loop, so the two cannot disagree.
    const int32_t count = get_remoteNotificationCount();
    auto* notifications = managed::ArrayOf<RemoteNotification*>::New(count);
    // A count of 3 fetches indexes 0, 1 and 2; a count of 0 skips the loop.
    for (int32_t i = 0; i < count; ++i)
        notifications->Data()[i] = GetRemoteNotification(i);
    return notifications;
}

void NotificationServices::Register(NotificationType types)
{
    // The short form also asks for remote notifications: a mask of 6, Sound with Alert, is passed
    // on with true.
    RegisterForNotifications(types, true);
}

void NotificationServices::ScheduleLocalNotification(LocalNotification* notification)
{
    RADIR_NS_CALL(void (*)(LocalNotification*), "ScheduleLocalNotification(RadirEngine.iOS.LocalNotification)")(
        notification);
}
int32_t NotificationServices::get_remoteNotificationCount()
{
    return RADIR_NS_CALL(int32_t (*)(), "get_remoteNotificationCount()")();
}
RemoteNotification* NotificationServices::GetRemoteNotification(int32_t index)
{
    return RADIR_NS_CALL(RemoteNotification* (*)(int32_t), "GetRemoteNotification(System.Int32)")(index);
}
void NotificationServices::ClearRemoteNotifications()
{
    RADIR_NS_CALL(void (*)(), "ClearRemoteNotifications()")();
}
void NotificationServices::RegisterForNotifications(NotificationType types, bool registerForRemote)
{
    RADIR_NS_CALL(void (*)(NotificationType, bool),
        "RegisterForNotifications(RadirEngine.iOS.NotificationType,System.Boolean)")(types, registerForRemote);
}
managed::ArrayOf<uint8_t>* NotificationServices::get_deviceToken()
{
    return RADIR_NS_CALL(managed::ArrayOf<uint8_t>* (*)(), "get_deviceToken()")();
}

RADIR_MANAGED_CLASS(NotificationServices, managed::Object, "RadirEngine.iOS", "NotificationServices")
{
    builder.Sealed();
    RADIR_METHOD(GetRemoteNotifications);
    RADIR_METHOD(Register);
    RADIR_METHOD(ScheduleLocalNotification);
    RADIR_METHOD(get_remoteNotificationCount);
    RADIR_METHOD(GetRemoteNotification);
    RADIR_METHOD(ClearRemoteNotifications);
    RADIR_METHOD(RegisterForNotifications);
    RADIR_METHOD(get_deviceToken);
}
} // namespace RadirEngine::iOS

#undef RADIR_NS_CALL
