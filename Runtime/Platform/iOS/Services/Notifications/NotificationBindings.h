#pragma once

// Registers the internal calls of the notification script classes (LocalNotification,
// RemoteNotification, NotificationServices); before the scripting runtime starts.
void RegisterNotificationInternalCalls();
