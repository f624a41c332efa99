#pragma once

#include "Classes/PluginBase/LifeCycleListener.h"

// A life-cycle listener that also hears the delegate's notification, URL and system events.
struct AppDelegateListener : LifeCycleListener
{
    ListenerMethod didRegisterForRemoteNotificationsWithDeviceToken;
    ListenerMethod didFailToRegisterForRemoteNotificationsWithError;
    ListenerMethod didReceiveRemoteNotification;
    ListenerMethod didReceiveLocalNotification;
    ListenerMethod onOpenURL;
    ListenerMethod applicationDidReceiveMemoryWarning;
    ListenerMethod applicationSignificantTimeChange;
    ListenerMethod applicationWillChangeStatusBarFrame;
    ListenerMethod applicationWillChangeStatusBarOrientation;
};

// Everything of RegisterLifeCycleListener, then the methods above.
void RegisterAppDelegateListener(AppDelegateListener* listener);
