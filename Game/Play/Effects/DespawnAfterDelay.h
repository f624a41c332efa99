#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Gives its pooled object back to the pool a while after each spawn: the wait starts whenever the
// object is enabled, which the pool does once per spawn.
struct DespawnAfterDelay : RadirEngine::MonoBehaviour
{
    float delay;

    void Construct() { delay = 3.0f; }
    void OnEnable();
};
RADIR_MANAGED_TYPE(DespawnAfterDelay);

// Waits the delay in game time, then recycles the owner's object.
struct DespawnWait : managed::Object
{
    DespawnAfterDelay* owner;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(DespawnWait);
} // namespace Game
