/*
 * Announces itself when a collider on an accepted layer enters its trigger. Start hands it to the
 * tracker, which subscribes to Reached, so that an entry makes this the current checkpoint.
 */
#include "Game/Play/Level/Checkpoint.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Level/CheckpointTracker.h"
#include "Game/Play/Level/LayerRule.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void Checkpoint::Construct()
{
    colourMode = 2;
}

void Checkpoint::add_Reached(ReachedHandler* handler)
{
    // The combined handler comes back as a result and must be stored; the last argument chooses
    // between adding and removing.
    Reached = CombinedHandler(Reached, handler, true);
}

void Checkpoint::remove_Reached(ReachedHandler* handler)
{
    Reached = CombinedHandler(Reached, handler, false);
}

// Without a tracker in the scene the checkpoint is not tracked.
void Checkpoint::Start()
{
    CheckpointTracker* tracker = CheckpointTracker::get_Instance();
    if (SceneSetup::IsLive(tracker))
        tracker->Track(this);
}

void Checkpoint::OnTriggerEnter2D(RadirEngine::Collider2D* other)
{
    // Raised on each accepted entry, not just the first, so going back to an earlier checkpoint
    // makes it current again. Without subscribers Reached is null and the entry passes unnoticed.
    if (LayerRule::IsObjectInMask(other, layerMask.m_Mask) && Reached != nullptr)
        Reached->Invoke(this);
}

RADIR_MANAGED_CLASS(Checkpoint, RadirEngine::MonoBehaviour, kGameNamespace, "Checkpoint")
{
    RADIR_FIELD(layerMask);
    RADIR_FIELD(colourMode);
    RADIR_FIELD(Reached).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(add_Reached);
    RADIR_METHOD(remove_Reached);
    RADIR_METHOD(TriggerCollider);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnTriggerEnter2D).Private();
}
} // namespace Game
