/*
 * Declares a set of optional callbacks for view events, the notification names that trigger them
 * and the pair of functions that start and end the subscriptions.
 */
#pragma once

#include "Classes/PluginBase/LifeCycleListener.h"

// Hears the root view controller's appearance, layout and (before system 8) rotation events.
struct RadirViewControllerListener
{
    ListenerMethod viewWillAppear;
    ListenerMethod viewDidAppear;
    ListenerMethod viewWillDisappear;
    ListenerMethod viewDidDisappear;
    ListenerMethod viewDidLayoutSubviews;
    ListenerMethod interfaceWillChangeOrientation;
    ListenerMethod interfaceDidChangeOrientation;
};

inline constexpr const char* kRadirViewWillAppear = "kRadirViewWillAppear";
inline constexpr const char* kRadirViewDidAppear = "kRadirViewDidAppear";
inline constexpr const char* kRadirViewWillDisappear = "kRadirViewWillDisappear";
inline constexpr const char* kRadirViewDidDisappear = "kRadirViewDidDisappear";
inline constexpr const char* kRadirViewDidLayoutSubviews = "kRadirViewDidLayoutSubviews";
inline constexpr const char* kRadirInterfaceWillChangeOrientation = "kRadirInterfaceWillChangeOrientation";
inline constexpr const char* kRadirInterfaceDidChangeOrientation = "kRadirInterfaceDidChangeOrientation";

// Subscribes the members that are set at the time of the call. The struct has no destructor that
// unsubscribes, so the owner calls UnregisterViewControllerListener before the listener goes away.
void RegisterViewControllerListener(RadirViewControllerListener* listener);
// Removes the listener from the seven names above.
void UnregisterViewControllerListener(RadirViewControllerListener* listener);
