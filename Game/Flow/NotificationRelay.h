#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game
{
// Re-raises two argument-less notifications as two events that other components subscribe to
// (the runner's debris pieces freeze and release their age on them). What drives the two is
// bound in the scene.
struct NotificationRelay : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    Handler* First;
    Handler* Second;

    void add_First(Handler* handler);
    void remove_First(Handler* handler);
    void add_Second(Handler* handler);
    void remove_Second(Handler* handler);
    void NotifyFirst();
    void NotifySecond();
};
RADIR_MANAGED_TYPE(NotificationRelay);
} // namespace Game
