#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// A layer trigger that also reports itself to the scene's `TriggerRelay`, which re-raises one
// event for all of them.
struct RelayedLayerTrigger : RadirEngine::MonoBehaviour
{
    using TriggerHandler = RadirEngine::Events::EventAction<RelayedLayerTrigger*>;

    RadirEngine::LayerMask layerMask;
    TriggerHandler* Entered;

    void add_Entered(TriggerHandler* handler);
    void remove_Entered(TriggerHandler* handler);
    void Start();
    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
};
RADIR_MANAGED_TYPE(RelayedLayerTrigger);
} // namespace Game
