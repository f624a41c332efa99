#pragma once

#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game
{
// A locked world's lock: its animator stays off until the unlock plays; the unlock animation's
// closing event (`OnUnlockFinished`) continues the caller and removes the lock.
struct LockOverlay : RadirEngine::MonoBehaviour
{
    using Continuation = RadirEngine::Events::EventAction<>;

    RadirEngine::Animator* animator;
    Continuation* pendingUnlock;

    void PlayUnlock(Continuation* callback);
    void OnUnlockFinished();
};
RADIR_MANAGED_TYPE(LockOverlay);
} // namespace Game
