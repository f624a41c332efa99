/*
 * Holds the scene's boost pickups against one current level and passes their collections on
 * through a single event. Register subscribes to a pickup, lists it and shows or hides it;
 * SetLevel repeats that choice for the whole list. A collected pickup calls OnCollected, which
 * hands the value to this counter's own subscribers.
 */
#include "Game/Play/Pickups/BoostPickupCounter.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
namespace
{
void ShowForLevel(BoostPickup* pickup, int32_t level)
{
    // A pickup that is no longer live stays in the list and is skipped here. With requiredLevel 3
    // it is hidden at level 2 and shown from level 3 up.
    if (SceneSetup::IsLive(pickup))
        pickup->get_gameObject()->SetActive(pickup->requiredLevel <= level);
}
} // namespace

void BoostPickupCounter::Construct()
{
    // Register and SetLevel use the list without a null check, so it has to exist before either
    // runs.
    pickups = managed::List<BoostPickup*>::New();
}

void BoostPickupCounter::SetLevel(int32_t value)
{
    level = value;
    for (int32_t i = 0; i < pickups->get_Count(); ++i)
        ShowForLevel(pickups->get_Item(i), level);
}

void BoostPickupCounter::Register(BoostPickup* pickup)
{
    if (!SceneSetup::IsLive(pickup))
        return;
    pickup->add_Collected(HandlerOf<BoostPickup::ValueHandler>(this, "OnCollected", 1));
    pickups->Add(pickup);
    // A pickup registered after SetLevel still gets the level already in force.
    ShowForLevel(pickup, level);
}

void BoostPickupCounter::OnCollected(int32_t value)
{
    if (Collected != nullptr)
        Collected->Invoke(value);
}

void BoostPickupCounter::add_Collected(BoostPickup::ValueHandler* handler)
{
    Collected = CombinedHandler(Collected, handler, true);
}

void BoostPickupCounter::remove_Collected(BoostPickup::ValueHandler* handler)
{
    Collected = CombinedHandler(Collected, handler, false);
}

RADIR_MANAGED_CLASS(
    BoostPickupCounter, LazySingletonBehaviour<BoostPickupCounter>, kGameNamespace, "BoostPickupCounter")
{
    RADIR_FIELD(pickups).Private();
    RADIR_FIELD(level).Private();
    RADIR_FIELD(Collected).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Level);
    RADIR_METHOD(SetLevel);
    RADIR_METHOD(Register);
    RADIR_METHOD(OnCollected).Private();
    RADIR_METHOD(add_Collected);
    RADIR_METHOD(remove_Collected);
}
} // namespace Game
