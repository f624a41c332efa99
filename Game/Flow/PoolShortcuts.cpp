/*
 * Forwards pool calls made with a component to ObjectPoolManager as calls on its game object, and
 * registers the three non-template ones with the scripting runtime.
 */
#include "Game/Flow/PoolShortcuts.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void PoolShortcuts::CreatePool(RadirEngine::Component* prefab, int32_t initialSize)
{
    ObjectPoolManager::CreatePool(ObjectPoolManager::GameObjectOf(prefab), initialSize);
}

void PoolShortcuts::Recycle(RadirEngine::Component* spawned)
{
    ObjectPoolManager::Recycle(ObjectPoolManager::GameObjectOf(spawned));
}

void PoolShortcuts::RecycleAll(RadirEngine::Component* prefab)
{
    ObjectPoolManager::RecycleAll(ObjectPoolManager::GameObjectOf(prefab));
}

RADIR_MANAGED_CLASS(PoolShortcuts, managed::Object, kGameNamespace, "PoolShortcuts")
{
    // Abstract and sealed together mark a static class: it can be neither instantiated nor derived
    // from.
    builder.Abstract().Sealed();
    RADIR_METHOD(CreatePool);
    RADIR_METHOD(Recycle);
    RADIR_METHOD(RecycleAll);
}
} // namespace Game
