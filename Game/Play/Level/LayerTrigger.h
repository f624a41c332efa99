#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// Raises `Entered` when a collider of the selected layers enters its trigger (the level's finish
// line is one).
struct LayerTrigger : RadirEngine::MonoBehaviour
{
    using Handler = RadirEngine::Events::EventAction<>;

    RadirEngine::LayerMask layerMask;
    Handler* Entered;

    void add_Entered(Handler* handler);
    void remove_Entered(Handler* handler);
    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
};
RADIR_MANAGED_TYPE(LayerTrigger);
} // namespace Game
