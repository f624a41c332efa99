/*
 * Connects a boost pickup to the shared `PickupSteps`, with `BoostPickupCounter` as its counter.
 * Unlike the bonus pickup, its event carries a value, and it destroys its own object after a delay
 * instead of waiting for its animation.
 */
#include "Game/Play/Pickups/BoostPickup.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/PickupSteps.h"

namespace Game
{
void BoostPickup::Construct()
{
    // Fields of a new object start at zero, so without this a pickup with no value set would
    // report 0.
    value = 1;
}

void BoostPickup::add_Collected(ValueHandler* handler)
{
    Collected = CombinedHandler(Collected, handler, true);
}

void BoostPickup::remove_Collected(ValueHandler* handler)
{
    Collected = CombinedHandler(Collected, handler, false);
}

void BoostPickup::Awake()
{
    PickupSteps::PrepareBurst(burst, PickupSteps::kBurstColour, 15.0f, 0.6f);
}

void BoostPickup::Start()
{
    PickupSteps::Place<BoostPickupCounter>(this, "BoostPickupCounter");
}

void BoostPickup::OnTriggerEnter2D(RadirEngine::Collider2D*)
{
    const auto react = [this] { PickupSteps::PlayCollectAnimation(collectAnimation); };
    // The callback captures the pickup, not the number, so `value` is read when the event is
    // raised.
    const auto raise = [this]
    {
        if (Collected != nullptr)
            Collected->Invoke(value);
    };
    // Destroyed only when `Collect` reports true; the delay leaves the object in place while the
    // collect animation plays.
    if (PickupSteps::Collect(this, react, raise))
        RadirEngine::Object::Destroy(get_gameObject(), PickupSteps::kDestroyDelay);
}

RADIR_MANAGED_CLASS(BoostPickup, RadirEngine::MonoBehaviour, kGameNamespace, "BoostPickup")
{
    RADIR_FIELD(collectAnimation);
    RADIR_FIELD(requiredLevel);
    RADIR_FIELD(value);
    RADIR_FIELD(particles).Private();
    RADIR_FIELD(collected).Private();
    RADIR_FIELD(burst).Private();
    RADIR_FIELD(Collected).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(add_Collected);
    RADIR_METHOD(remove_Collected);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnTriggerEnter2D).Private();
}
} // namespace Game
