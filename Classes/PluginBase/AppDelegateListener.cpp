/*
 * Connects a listener's callback members to the default notification center by name. The
 * life-cycle part goes through RegisterLifeCycleListener, and the remaining members go through
 * SubscribeListenerMethod, which skips those that are empty at that moment.
 */
#include "Classes/PluginBase/AppDelegateListener.h"

#include "Platform/AppKit/UI/ApplicationInterface.h"

void RegisterAppDelegateListener(AppDelegateListener* listener)
{
    RegisterLifeCycleListener(listener);
    // These spelled-out names must match the strings RadirAppController passes to
    // PostAppControllerNotification. A name that differs by one letter still compiles and
    // subscribes, but its method is not called by those posts.
    SubscribeListenerMethod(listener, "kRadirDidRegisterForRemoteNotificationsWithDeviceToken",
        &listener->didRegisterForRemoteNotificationsWithDeviceToken);
    SubscribeListenerMethod(listener, "kRadirDidFailToRegisterForRemoteNotificationsWithError",
        &listener->didFailToRegisterForRemoteNotificationsWithError);
    SubscribeListenerMethod(listener, "kRadirDidReceiveRemoteNotification", &listener->didReceiveRemoteNotification);
    SubscribeListenerMethod(listener, "kRadirDidReceiveLocalNotification", &listener->didReceiveLocalNotification);
    SubscribeListenerMethod(listener, "kRadirOnOpenURL", &listener->onOpenURL);
    SubscribeListenerMethod(
        listener, kApplicationDidReceiveMemoryWarningNotification, &listener->applicationDidReceiveMemoryWarning);
    SubscribeListenerMethod(
        listener, kApplicationSignificantTimeChangeNotification, &listener->applicationSignificantTimeChange);
    SubscribeListenerMethod(
        listener, kApplicationWillChangeStatusBarFrameNotification, &listener->applicationWillChangeStatusBarFrame);
    SubscribeListenerMethod(listener, kApplicationWillChangeStatusBarOrientationNotification,
        &listener->applicationWillChangeStatusBarOrientation);
}
