#include "Runtime/ObjectModel/LevelGameManager.h"

#include "Runtime/ObjectModel/ClassRegistry.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(LevelGameManager)

LevelGameManager::LevelGameManager(MemoryLabel label, ObjectCreationMode mode)
    : GameManager(label, mode)
{
}

LevelGameManager::~LevelGameManager() = default;
