/*
 * Ties callback members of listener objects to named notifications and keeps a record of each
 * subscription, so that it can be counted or removed later. SubscribeListenerMethod stores the
 * token under the observer's address, and the remove and count functions look it up there. The
 * registration functions are lists of calls to it.
 */
#include "Classes/PluginBase/LifeCycleListener.h"

#include "Platform/AppKit/UI/ApplicationInterface.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
struct ListenerSubscription
{
    // Kept as a string of its own, so lookups compare text and not pointers.
    std::string name;
    int token;
};

std::map<const void*, std::vector<ListenerSubscription>>& ListenerSubscriptions()
{
    // Created on the first call, so a listener registered during static initialization already
    // finds it.
    static std::map<const void*, std::vector<ListenerSubscription>> subscriptions;
    return subscriptions;
}
} // namespace

void SubscribeListenerMethod(const void* observer, const char* name, const ListenerMethod* method)
{
    // A member that is empty now gets no subscription, so filling it afterwards has no effect
    // until the listener is registered again.
    if (method == nullptr || !*method)
        return;
    // The member is read at delivery, so a method set later on a registered listener still runs.
    const int token = AddNotificationObserver(name,
        [method](const Notification& notification)
        {
            if (*method)
                (*method)(notification);
        });
    // Existing records are not checked: registering a listener twice gives two records for the
    // same method.
    ListenerSubscriptions()[observer].push_back(ListenerSubscription {name, token});
}

void RemoveListenerSubscriptions(const void* observer, const char* name)
{
    auto found = ListenerSubscriptions().find(observer);
    if (found == ListenerSubscriptions().end())
        return;
    std::vector<ListenerSubscription>& list = found->second;
    // The index moves on only past a kept entry, because an erase shifts the next one into its
    // place. Removing "a" from a, b, a erases index 0, steps over b and erases index 1, leaving b.
    for (size_t i = 0; i < list.size();)
    {
        if (name != nullptr && list[i].name != name)
        {
            ++i;
            continue;
        }
        RemoveNotificationObserver(list[i].token);
        list.erase(list.begin() + long(i));
    }
    // An observer with no subscriptions left has no entry, so addresses of destroyed listeners
    // don't pile up in the map.
    if (list.empty())
        ListenerSubscriptions().erase(found);
}

int CountListenerSubscriptions(const void* observer, const char* name)
{
    const auto found = ListenerSubscriptions().find(observer);
    if (found == ListenerSubscriptions().end())
        return 0;
    int count = 0;
    for (const ListenerSubscription& subscription : found->second)
        if (name == nullptr || subscription.name == name)
            ++count;
    return count;
}

void RegisterLifeCycleListener(LifeCycleListener* listener)
{
    SubscribeListenerMethod(listener, kApplicationDidFinishLaunchingNotification, &listener->didFinishLaunching);
    SubscribeListenerMethod(listener, kApplicationDidBecomeActiveNotification, &listener->didBecomeActive);
    SubscribeListenerMethod(listener, kApplicationWillResignActiveNotification, &listener->willResignActive);
    SubscribeListenerMethod(listener, kApplicationDidEnterBackgroundNotification, &listener->didEnterBackground);
    SubscribeListenerMethod(listener, kApplicationWillEnterForegroundNotification, &listener->willEnterForeground);
    SubscribeListenerMethod(listener, kApplicationWillTerminateNotification, &listener->willTerminate);
}
