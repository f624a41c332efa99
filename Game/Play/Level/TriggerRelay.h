#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Play/Level/RelayedLayerTrigger.h"

namespace Game
{
// One event for every relayed trigger of the scene.
struct TriggerRelay : LazySingletonBehaviour<TriggerRelay>
{
    RelayedLayerTrigger::TriggerHandler* TriggerEntered;

    void add_TriggerEntered(RelayedLayerTrigger::TriggerHandler* handler);
    void remove_TriggerEntered(RelayedLayerTrigger::TriggerHandler* handler);
    void Register(RelayedLayerTrigger* trigger);
    void OnTriggerEntered(RelayedLayerTrigger* trigger);
};
RADIR_MANAGED_TYPE(TriggerRelay);
} // namespace Game
