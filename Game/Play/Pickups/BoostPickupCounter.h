#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Play/Pickups/BoostPickup.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"

#include <cstdint>

namespace Game
{
// The scene's boost pickups: shows those whose required level the current level reaches and
// re-raises each collection with the pickup's value.
struct BoostPickupCounter : LazySingletonBehaviour<BoostPickupCounter>
{
    managed::List<BoostPickup*>* pickups;
    int32_t level;
    BoostPickup::ValueHandler* Collected;

    void Construct();
    int32_t Level() const { return level; }
    void SetLevel(int32_t value);
    void Register(BoostPickup* pickup);
    void OnCollected(int32_t value);
    void add_Collected(BoostPickup::ValueHandler* handler);
    void remove_Collected(BoostPickup::ValueHandler* handler);
};
RADIR_MANAGED_TYPE(BoostPickupCounter);
} // namespace Game
