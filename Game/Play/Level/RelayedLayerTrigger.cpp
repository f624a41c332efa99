/*
 * Filters trigger callbacks by layer and hands the trigger itself to the handlers, so one listener
 * can tell several triggers apart. After Start, an entry runs from the physics callback through
 * Entered to the relay's handler, and from there to the relay's own subscribers.
 */
#include "Game/Play/Level/RelayedLayerTrigger.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/LayerRule.h"
#include "Game/Play/Level/TriggerRelay.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void RelayedLayerTrigger::add_Entered(TriggerHandler* handler)
{
    Entered = CombinedHandler(Entered, handler, true);
}

void RelayedLayerTrigger::remove_Entered(TriggerHandler* handler)
{
    Entered = CombinedHandler(Entered, handler, false);
}

void RelayedLayerTrigger::Start()
{
    TriggerRelay* relay = TriggerRelay::get_Instance();
    // Without a live relay, or before Start has run, an entry reaches only the handlers added
    // directly to this trigger.
    if (SceneSetup::IsLive(relay))
        relay->Register(this);
}

void RelayedLayerTrigger::OnTriggerEnter2D(RadirEngine::Collider2D* other)
{
    if (LayerRule::IsObjectInMask(other, layerMask.m_Mask) && Entered != nullptr)
        Entered->Invoke(this);
}

RADIR_MANAGED_CLASS(RelayedLayerTrigger, RadirEngine::MonoBehaviour, kGameNamespace, "RelayedLayerTrigger")
{
    RADIR_FIELD(layerMask);
    RADIR_FIELD(Entered).Private();
    RADIR_METHOD(add_Entered);
    RADIR_METHOD(remove_Entered);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnTriggerEnter2D).Private();
}
} // namespace Game
