#include "Platform/AppKit/NotificationCenter.h"

#include <vector>

namespace
{
struct NotificationObserverEntry
{
    int token;
    std::string name;
    NotificationObserver observer;
};

// Never destroyed: observers that live as long as the process (the keyboard's) remove themselves
// in destructors that may run after any static's, and entries freed once the engine's heap is
// shut down would stay allocated for good.
std::vector<NotificationObserverEntry>& NotificationObservers()
{
    static auto* observers = new std::vector<NotificationObserverEntry>();
    return *observers;
}

int gNextNotificationToken = 1;
} // namespace

int AddNotificationObserver(const std::string& name, NotificationObserver observer)
{
    const int token = gNextNotificationToken++;
    NotificationObservers().push_back({token, name, std::move(observer)});
    return token;
}

void RemoveNotificationObserver(int token)
{
    std::vector<NotificationObserverEntry>& observers = NotificationObservers();
    for (auto it = observers.begin(); it != observers.end(); ++it)
    {
        if (it->token == token)
        {
            observers.erase(it);
            return;
        }
    }
}

void PostNotification(const std::string& name, const void* object, const PlatformDictionary& userInfo)
{
    const Notification notification {name, object, userInfo};
    // Observers may add or remove observers: call a copy of the matching ones.
    std::vector<NotificationObserver> matching;
    for (const NotificationObserverEntry& entry : NotificationObservers())
    {
        if (entry.name == name)
            matching.push_back(entry.observer);
    }
    for (const NotificationObserver& observer : matching)
        observer(notification);
}
