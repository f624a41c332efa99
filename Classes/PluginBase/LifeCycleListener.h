#pragma once

#include "Platform/AppKit/NotificationCenter.h"

#include <functional>

// Plug-ins and the host's own optional parts hear the application's life cycle, notifications,
// opened URLs and view-controller events without subclassing the delegate. A listener answers a
// method when its member is set; registration subscribes it on the default notification center
// to exactly the notifications of the methods it answers. The listener must outlive its
// subscriptions. Main thread only.
using ListenerMethod = std::function<void(const Notification&)>;

struct LifeCycleListener
{
    // Polymorphic so that a listener and the classes built on it share one address, which keys
    // its subscriptions.
    virtual ~LifeCycleListener() = default;

    ListenerMethod didFinishLaunching;
    ListenerMethod didBecomeActive;
    ListenerMethod willResignActive;
    ListenerMethod didEnterBackground;
    ListenerMethod willEnterForeground;
    ListenerMethod willTerminate;
};

void RegisterLifeCycleListener(LifeCycleListener* listener);

// What the listener registrations share: one record of (name, token) subscriptions per observer.
void SubscribeListenerMethod(const void* observer, const char* name, const ListenerMethod* method);
// Removes the observer's subscriptions to the name; all of them with a null name.
void RemoveListenerSubscriptions(const void* observer, const char* name);
// How many subscriptions the observer has to the name; to all names with a null name.
int CountListenerSubscriptions(const void* observer, const char* name);
