#pragma once

#include "Runtime/ObjectModel/GameManager.h"

// Base of the per-scene managers, swapped into the table when their scene becomes active.
class LevelGameManager : public GameManager
{
    RADIR_OBJECT_CLASS(LevelGameManager, GameManager, 3)

public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode);
    ~LevelGameManager() override;

    // A manager is named after its class.
    const char* GetName() const override { return GetClassName(); }
};
