/*
 * Takes a manager out of the game-manager table when it is cleaned up, so that no slot keeps a
 * dangling pointer.
 */
#include "Runtime/ObjectModel/GameManager.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(GameManager)

GameManager::GameManager(MemoryLabel label, ObjectCreationMode mode)
    : Object(label, mode)
{
}

GameManager::~GameManager() = default;

void GameManager::CleanupBeforeDestroy()
{
    Object::CleanupBeforeDestroy();
    GameManagerTable& table = GetGameManagerTable();
    // Goes on after a match, since several slots may hold the same manager.
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (table.managers[slot] == this)
            table.managers[slot] = nullptr;
    }
}
