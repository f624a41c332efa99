#include "Runtime/ObjectModel/BehaviourManager.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

namespace
{
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
BehaviourManager* gBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;

template<class T> void Create(T*& manager)
{
    if (manager == nullptr)
        manager = new (AllocateForNew(sizeof(T), kMemManager, alignof(T), __FILE__, __LINE__)) T();
}

template<class T> void Destroy(T*& manager)
{
    if (manager == nullptr)
        return;
    manager->~T();
    FreeLabeled(manager, kMemManager);
    manager = nullptr;
}
} // namespace

FixedBehaviourManager* GetFixedBehaviourManager()
{
    return gFixedBehaviourManager;
}

BehaviourManager* GetBehaviourManager()
{
    return gBehaviourManager;
}

LateBehaviourManager* GetLateBehaviourManager()
{
    return gLateBehaviourManager;
}

UpdateManager* GetUpdateManager()
{
    return gUpdateManager;
}

void CreateBehaviourManagers()
{
    Create(gFixedBehaviourManager);
    Create(gBehaviourManager);
    Create(gLateBehaviourManager);
    Create(gUpdateManager);
}

void DestroyBehaviourManagers()
{
    Destroy(gUpdateManager);
    Destroy(gLateBehaviourManager);
    Destroy(gBehaviourManager);
    Destroy(gFixedBehaviourManager);
}
