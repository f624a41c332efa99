#pragma once

#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// Base of game objects, components and named assets; adds nothing of its own.
class EditorExtension : public Object
{
    RADIR_OBJECT_CLASS(EditorExtension, Object, 18)

public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode);
    ~EditorExtension() override;

    // No fields of its own; stored under its own root when made on its own.
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
