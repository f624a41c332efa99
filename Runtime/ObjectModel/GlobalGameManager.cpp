#include "Runtime/ObjectModel/GlobalGameManager.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(GlobalGameManager)

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode)
    : GameManager(label, mode)
{
}

GlobalGameManager::~GlobalGameManager() = default;
