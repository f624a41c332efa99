/*
 * Keeps two independent handler chains and invokes the one that is notified, while subscribing and
 * unsubscribing replace the stored chain.
 */
#include "Game/Flow/NotificationRelay.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"

namespace Game
{
void NotificationRelay::add_First(Handler* handler)
{
    // The last argument picks the direction: true adds the handler to the chain, false takes it
    // out. The returned chain has to be stored back, or the change would be lost.
    First = CombinedHandler(First, handler, true);
}

void NotificationRelay::remove_First(Handler* handler)
{
    First = CombinedHandler(First, handler, false);
}

void NotificationRelay::add_Second(Handler* handler)
{
    Second = CombinedHandler(Second, handler, true);
}

void NotificationRelay::remove_Second(Handler* handler)
{
    Second = CombinedHandler(Second, handler, false);
}

void NotificationRelay::NotifyFirst()
{
    // The chain is null while nothing has subscribed, and the notification then does nothing.
    if (First != nullptr)
        First->Invoke();
}

void NotificationRelay::NotifySecond()
{
    if (Second != nullptr)
        Second->Invoke();
}

RADIR_MANAGED_CLASS(NotificationRelay, RadirEngine::MonoBehaviour, kGameNamespace, "NotificationRelay")
{
    RADIR_FIELD(First).Private();
    RADIR_FIELD(Second).Private();
    RADIR_METHOD(add_First);
    RADIR_METHOD(remove_First);
    RADIR_METHOD(add_Second);
    RADIR_METHOD(remove_Second);
    RADIR_METHOD(NotifyFirst);
    RADIR_METHOD(NotifySecond);
}
} // namespace Game
