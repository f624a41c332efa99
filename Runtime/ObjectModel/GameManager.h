#pragma once

#include "Runtime/ObjectModel/Object.h"

// Base of every settings or service manager kept in the game-manager table.
class GameManager : public Object
{
    RADIR_OBJECT_CLASS(GameManager, Object, 9)

public:
    GameManager(MemoryLabel label, ObjectCreationMode mode);
    ~GameManager() override;

    // A destroyed manager leaves every table slot that holds it.
    void CleanupBeforeDestroy() override;

    // Slots 23 to 25, after Object's.
    virtual bool IsGameManager() const { return true; }
    virtual void NetworkOnApplicationQuit() { }
    virtual void NetworkUpdate() { }
};
