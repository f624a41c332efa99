#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics2D.h"

#include <cstdint>

namespace Game
{
struct Checkpoint;

// A trigger that becomes the current checkpoint when the runner's layer enters it; the runner
// respawns there in the checkpoint's colour mode.
struct Checkpoint : RadirEngine::MonoBehaviour
{
    using ReachedHandler = RadirEngine::Events::EventAction<Checkpoint*>;

    RadirEngine::LayerMask layerMask;
    int32_t colourMode;
    ReachedHandler* Reached;

    void Construct();
    void add_Reached(ReachedHandler* handler);
    void remove_Reached(ReachedHandler* handler);
    RadirEngine::Collider2D* TriggerCollider() { return GetComponent<RadirEngine::Collider2D>(); }

    void Start();
    void OnTriggerEnter2D(RadirEngine::Collider2D* other);
};
RADIR_MANAGED_TYPE(Checkpoint);
} // namespace Game
