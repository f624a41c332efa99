/*
 * Subscribes a listener to the view controller's notifications and takes it off them again. Both
 * functions key the records by the same listener address.
 */
#include "Classes/PluginBase/RadirViewControllerListener.h"

void RegisterViewControllerListener(RadirViewControllerListener* listener)
{
    SubscribeListenerMethod(listener, kRadirViewDidLayoutSubviews, &listener->viewDidLayoutSubviews);
    SubscribeListenerMethod(listener, kRadirViewDidDisappear, &listener->viewDidDisappear);
    SubscribeListenerMethod(listener, kRadirViewWillDisappear, &listener->viewWillDisappear);
    SubscribeListenerMethod(listener, kRadirViewDidAppear, &listener->viewDidAppear);
    SubscribeListenerMethod(listener, kRadirViewWillAppear, &listener->viewWillAppear);
    SubscribeListenerMethod(listener, kRadirInterfaceWillChangeOrientation, &listener->interfaceWillChangeOrientation);
    SubscribeListenerMethod(listener, kRadirInterfaceDidChangeOrientation, &listener->interfaceDidChangeOrientation);
}

void UnregisterViewControllerListener(RadirViewControllerListener* listener)
{
    // Must name each notification subscribed above, since a leftover subscription would still
    // point into the listener after its destruction. Removing by name, not with a null name, keeps
    // other subscriptions recorded under the same address.
    for (const char* name : {kRadirViewDidLayoutSubviews, kRadirViewDidDisappear, kRadirViewWillDisappear,
             kRadirViewDidAppear, kRadirViewWillAppear, kRadirInterfaceWillChangeOrientation,
             kRadirInterfaceDidChangeOrientation})
        RemoveListenerSubscriptions(listener, name);
}
