/*
 * Starts the unlock animation, keeps the caller's callback until it ends, then destroys the lock's
 * object.
 */
#include "Game/Flow/Screens/LockOverlay.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void LockOverlay::PlayUnlock(Continuation* callback)
{
    if (SceneSetup::IsLive(animator))
        animator->set_enabled(true);
    pendingUnlock = callback;
}

void LockOverlay::OnUnlockFinished()
{
    // The slot is emptied before the callback runs, and the callback runs before the destruction,
    // while this method has not yet removed the lock.
    Continuation* callback = pendingUnlock;
    pendingUnlock = nullptr;
    if (callback != nullptr)
        callback->Invoke();
    RadirEngine::Object::DestroyNow(get_gameObject());
}

RADIR_MANAGED_CLASS(LockOverlay, RadirEngine::MonoBehaviour, kGameNamespace, "LockOverlay")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(pendingUnlock).Private();
    RADIR_METHOD(PlayUnlock);
    RADIR_METHOD(OnUnlockFinished);
}
} // namespace Game
