/*
 * Puts a lock overlay on a world's button and later plays its unlock. The `locked` flag guards
 * both ways: a second `ShowLock` makes no second overlay, and `Unlock` acts only after a
 * `ShowLock`.
 */
#include "Game/Flow/Screens/WorldButton.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void WorldButton::ShowLock()
{
    if (locked)
        return;
    locked = true;
    RadirEngine::GameObject* made = RadirEngine::Object::Instantiate(SceneSetup::Present(lockPrefab));
    made->set_name(managed::String::NewFromUTF8(kLockName));
    made->get_transform()->SetParent(lockParent, false);
    lockInstance = made->GetComponent<LockOverlay>();
}

void WorldButton::Unlock(LockOverlay::Continuation* callback)
{
    if (!locked)
        return;
    // Cleared before the unlock plays, so `IsLocked` is already false while the overlay is still
    // animating.
    locked = false;
    SceneSetup::Present(lockInstance)->PlayUnlock(callback);
}

RADIR_MANAGED_CLASS(WorldButton, RadirEngine::MonoBehaviour, kGameNamespace, "WorldButton")
{
    RADIR_FIELD(lockPrefab);
    RADIR_FIELD(lockParent);
    RADIR_FIELD(lockInstance).Private();
    RADIR_FIELD(locked).Private();
    RADIR_METHOD(ShowLock);
    RADIR_METHOD(Unlock);
    RADIR_METHOD(IsLocked);
}
} // namespace Game
