#pragma once

#include "Platform/AppKit/PlatformDictionary.h"

#include <functional>
#include <string>

// The process's default notification center: observers by notification name, called on the
// posting thread (the main thread for everything the host posts), in the order they were added.
struct Notification
{
    std::string name;
    const void* object; // the poster, often the application delegate
    PlatformDictionary userInfo;
};

using NotificationObserver = std::function<void(const Notification&)>;

// Answers a token for RemoveNotificationObserver.
int AddNotificationObserver(const std::string& name, NotificationObserver observer);
void RemoveNotificationObserver(int token);
void PostNotification(const std::string& name, const void* object, const PlatformDictionary& userInfo);
