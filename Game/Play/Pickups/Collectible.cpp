/*
 * Runs one pickup from set-up to removal, leaving the shared work to PickupSteps. Awake fills in
 * the burst settings, and Start fetches the shared particles and registers with the counter, which
 * subscribes to Collected. The first trigger entry then plays the animation, emits the burst,
 * raises the event and schedules destruction.
 */
#include "Game/Play/Pickups/Collectible.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Pickups/PickupSteps.h"

namespace Game
{
void Collectible::Construct()
{
    burstColour = RadirEngine::Color32::ToColor(PickupSteps::kBurstColour);
}

void Collectible::add_Collected(Handler* handler)
{
    Collected = CombinedHandler(Collected, handler, true);
}

void Collectible::remove_Collected(Handler* handler)
{
    Collected = CombinedHandler(Collected, handler, false);
}

void Collectible::Awake()
{
    // Reads the field and not the constant, so a colour set after Construct is the one the burst
    // uses.
    PickupSteps::PrepareBurst(burst, RadirEngine::Color32::FromColor(burstColour), 2.0f, 1.0f);
}

void Collectible::Start()
{
    PickupSteps::Place<CollectibleCounter>(this, "CollectibleCounter");
}

void Collectible::OnTriggerEnter2D(RadirEngine::Collider2D*)
{
    const auto react = [this] { PickupSteps::PlayCollectAnimation(collectAnimation); };
    const auto raise = [this]
    {
        // The event is null while nobody subscribes. Collect sets the flag before calling this, so
        // a handler already sees IsCollected return true.
        if (Collected != nullptr)
            Collected->Invoke();
    };
    // Collect returns true just once, so later entries neither count again nor schedule a second
    // Destroy. The delay keeps the object in place while its animation plays.
    if (PickupSteps::Collect(this, react, raise))
        RadirEngine::Object::Destroy(get_gameObject(), PickupSteps::kDestroyDelay);
}

RADIR_MANAGED_CLASS(Collectible, RadirEngine::MonoBehaviour, kGameNamespace, "Collectible")
{
    RADIR_FIELD(collectAnimation);
    RADIR_FIELD(particles).Private();
    RADIR_FIELD(collected).Private();
    RADIR_FIELD(burstColour);
    RADIR_FIELD(burst).Private();
    RADIR_FIELD(Collected).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(add_Collected);
    RADIR_METHOD(remove_Collected);
    RADIR_METHOD(IsCollected);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnTriggerEnter2D).Private();
}
} // namespace Game
