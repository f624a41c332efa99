/*
 * Connects a bonus pickup to the steps shared in `PickupSteps`: `Awake` prepares the burst and
 * finds the animator, `Start` places the pickup with its counter type, and a touch hands the
 * collection over with two callbacks for what is particular to this pickup.
 */
#include "Game/Play/Pickups/BonusCollectible.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/PickupSteps.h"

namespace Game
{
void BonusCollectible::add_Collected(Handler* handler)
{
    Collected = CombinedHandler(Collected, handler, true);
}

void BonusCollectible::remove_Collected(Handler* handler)
{
    Collected = CombinedHandler(Collected, handler, false);
}

void BonusCollectible::DestroySelf()
{
    RadirEngine::Object::Destroy(get_gameObject(), 0.0f);
}

void BonusCollectible::Awake()
{
    PickupSteps::PrepareBurst(burst, PickupSteps::kBurstColour, 8.0f, 1.0f);
    animator = GetComponent<RadirEngine::Animator>();
}

void BonusCollectible::Start()
{
    PickupSteps::Place<BonusCollectibleCounter>(this, "BonusCollectibleCounter");
}

// The other collider is unnamed because nothing here depends on what touched the pickup.
void BonusCollectible::OnTriggerEnter2D(RadirEngine::Collider2D*)
{
    const auto react = [this]
    {
        if (SceneSetup::IsLive(animator))
            animator->SetTrigger(managed::String::NewFromUTF8(kCollectTrigger));
    };
    const auto raise = [this]
    {
        if (Collected != nullptr)
            Collected->Invoke();
    };
    // The result is ignored, unlike in `BoostPickup`, because removal is left to the animation's
    // call of `DestroySelf`.
    PickupSteps::Collect(this, react, raise);
}

RADIR_MANAGED_CLASS(BonusCollectible, RadirEngine::MonoBehaviour, kGameNamespace, "BonusCollectible")
{
    RADIR_FIELD(animator).Private();
    RADIR_FIELD(particles).Private();
    RADIR_FIELD(collected).Private();
    RADIR_FIELD(burst).Private();
    RADIR_FIELD(Collected).Private();
    RADIR_METHOD(add_Collected);
    RADIR_METHOD(remove_Collected);
    RADIR_METHOD(IsCollected);
    // Stays registered under this name so that the animation can reach it.
    RADIR_METHOD(DestroySelf);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnTriggerEnter2D).Private();
}
} // namespace Game
