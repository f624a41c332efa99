#pragma once

#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// Base of the managers loaded once from the global managers file and kept for the whole run.
class GlobalGameManager : public GameManager
{
    RADIR_OBJECT_CLASS(GlobalGameManager, GameManager, 6)

public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode);
    ~GlobalGameManager() override;

    // A manager is named after its class.
    const char* GetName() const override { return GetClassName(); }

    // No fields of its own; a manager without a transfer of its own is stored under this root.
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
