/*
 * Gathers the entries of many triggers into one event. Register hooks OnTriggerEntered to a
 * trigger's own event, and OnTriggerEntered passes that trigger on, so a subscriber here need not
 * know the triggers one by one.
 */
#include "Game/Play/Level/TriggerRelay.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void TriggerRelay::add_TriggerEntered(RelayedLayerTrigger::TriggerHandler* handler)
{
    TriggerEntered = CombinedHandler(TriggerEntered, handler, true);
}

void TriggerRelay::remove_TriggerEntered(RelayedLayerTrigger::TriggerHandler* handler)
{
    TriggerEntered = CombinedHandler(TriggerEntered, handler, false);
}

void TriggerRelay::Register(RelayedLayerTrigger* trigger)
{
    // The handler is bound by name with one argument, so the method must stay registered below
    // under that same name.
    if (SceneSetup::IsLive(trigger))
        trigger->add_Entered(HandlerOf<RelayedLayerTrigger::TriggerHandler>(this, "OnTriggerEntered", 1));
}

void TriggerRelay::OnTriggerEntered(RelayedLayerTrigger* trigger)
{
    if (TriggerEntered != nullptr)
        TriggerEntered->Invoke(trigger);
}

RADIR_MANAGED_CLASS(TriggerRelay, LazySingletonBehaviour<TriggerRelay>, kGameNamespace, "TriggerRelay")
{
    RADIR_FIELD(TriggerEntered).Private();
    RADIR_METHOD(add_TriggerEntered);
    RADIR_METHOD(remove_TriggerEntered);
    RADIR_METHOD(Register);
    RADIR_METHOD(OnTriggerEntered).Private();
}
} // namespace Game
