#pragma once

#include "Game/Play/ObjectPoolManager.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Core/Component.h"

#include <cstdint>

namespace Game
{
// The object pool's operations through any component of a prefab or instance: the component's
// game object is what the pool handles.
struct PoolShortcuts : managed::Object
{
    static void CreatePool(RadirEngine::Component* prefab, int32_t initialSize);
    static void Recycle(RadirEngine::Component* spawned);
    static void RecycleAll(RadirEngine::Component* prefab);

    template<class T> static int32_t CountPooled(T* prefab)
    {
        return ObjectPoolManager::CountPooled(ObjectPoolManager::GameObjectOf(prefab));
    }
    template<class T> static int32_t CountSpawned(T* prefab)
    {
        return ObjectPoolManager::CountSpawned(ObjectPoolManager::GameObjectOf(prefab));
    }
    template<class T> static managed::List<T*>* GetPooled(T* prefab, managed::List<T*>* list)
    {
        return ObjectPoolManager::GetPooled(prefab, list, false);
    }
    template<class T> static managed::List<T*>* GetSpawned(T* prefab, managed::List<T*>* list)
    {
        return ObjectPoolManager::GetSpawned(prefab, list, false);
    }
};
RADIR_MANAGED_TYPE(PoolShortcuts);
} // namespace Game
