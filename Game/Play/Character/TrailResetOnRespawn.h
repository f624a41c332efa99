#pragma once

#include "Game/Play/Character/TrailStrip.h"
#include "Game/Play/Runner/RunnerController.h"

namespace Game
{
// Restarts the runner's trail strip at the end of the frame in which the runner was moved to a
// checkpoint, so the strip does not join the old place to the new one.
struct TrailResetOnRespawn : RadirEngine::MonoBehaviour
{
    TrailStrip* trail;
    RunnerController* runner;

    void Start();
    void OnRespawned();
    void ResetAtFrameEnd();
};
RADIR_MANAGED_TYPE(TrailResetOnRespawn);

// Waits for the end of the frame, then resets the owner's trail.
struct TrailResetWait : managed::Object
{
    TrailResetOnRespawn* owner;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(TrailResetWait);
} // namespace Game
