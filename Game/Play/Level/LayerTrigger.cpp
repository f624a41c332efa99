/*
 * Filters the engine's 2D trigger callbacks by the entering collider's layer and passes matching
 * ones on through a single handler field, into which each subscription is combined.
 */
#include "Game/Play/Level/LayerTrigger.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/LayerRule.h"

namespace Game
{
void LayerTrigger::add_Entered(Handler* handler)
{
    Entered = CombinedHandler(Entered, handler, true);
}

void LayerTrigger::remove_Entered(Handler* handler)
{
    Entered = CombinedHandler(Entered, handler, false);
}

void LayerTrigger::OnTriggerEnter2D(RadirEngine::Collider2D* other)
{
    // The layer test also rejects a missing collider. The handler can be null when nobody is
    // subscribed, so it is tested before the call.
    if (LayerRule::IsObjectInMask(other, layerMask.m_Mask) && Entered != nullptr)
        Entered->Invoke();
}

RADIR_MANAGED_CLASS(LayerTrigger, RadirEngine::MonoBehaviour, kGameNamespace, "LayerTrigger")
{
    RADIR_FIELD(layerMask);
    RADIR_FIELD(Entered).Private();
    RADIR_METHOD(add_Entered);
    RADIR_METHOD(remove_Entered);
    RADIR_METHOD(OnTriggerEnter2D).Private();
}
} // namespace Game
