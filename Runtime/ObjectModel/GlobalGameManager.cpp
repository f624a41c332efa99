#include "Runtime/ObjectModel/GlobalGameManager.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(GlobalGameManager)
RADIR_IMPLEMENT_RUN_TRANSFER(GlobalGameManager)

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode)
    : GameManager(label, mode)
{
}

GlobalGameManager::~GlobalGameManager() = default;
