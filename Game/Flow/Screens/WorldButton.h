#pragma once

#include "Game/Flow/Screens/LockOverlay.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// One world's button on the world select: a lock overlay while the world is locked.
struct WorldButton : RadirEngine::MonoBehaviour
{
    static constexpr const char* kLockName = "Lock";

    RadirEngine::GameObject* lockPrefab;
    RadirEngine::Transform* lockParent;
    LockOverlay* lockInstance;
    bool locked;

    void ShowLock();
    // Plays the lock's unlock; `callback` runs when it has finished. Nothing for an open world.
    void Unlock(LockOverlay::Continuation* callback);
    bool IsLocked() const { return locked; }
};
RADIR_MANAGED_TYPE(WorldButton);
} // namespace Game
