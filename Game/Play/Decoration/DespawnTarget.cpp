/*
 * Passes the target object to the object pool manager when Despawn is called; nothing here calls
 * it on its own.
 */
#include "Game/Play/Decoration/DespawnTarget.h"

#include "Game/GameNames.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void DespawnTarget::Despawn()
{
    ObjectPoolManager::Recycle(SceneSetup::Present(target));
}

RADIR_MANAGED_CLASS(DespawnTarget, RadirEngine::MonoBehaviour, kGameNamespace, "DespawnTarget")
{
    RADIR_FIELD(target);
    RADIR_METHOD(Despawn);
}
} // namespace Game
