#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/TempString.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"
#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// Abstract base of every asset that carries its own name; the name is the first serialized field,
// ahead of everything a derived class stores.
class NamedObject : public EditorExtension
{
    RADIR_OBJECT_CLASS(NamedObject, EditorExtension, 130)

public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode);
    ~NamedObject() override;

    const char* GetName() const override { return m_Name.c_str(); }
    // An equal text keeps the stored shared string (a common string stays shared).
    void SetName(const char* name) override;

    RADIR_DECLARE_RUN_TRANSFER
    // Derived classes call it first in their own transfer.
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    SharedNameString m_Name;
};

template<class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Through a temporary: the shared string is immutable and common texts must stay shared.
    if constexpr (TransferFunction::kIsReading)
    {
        // The text lives only until it is copied into the shared string: the thread's stack
        // allocator holds a long name far more cheaply than the heap.
        TempString name(m_Name.c_str());
        transfer.Transfer(name, "m_Name", 0x1);
        transfer.Align();
        if (name != m_Name.c_str())
            m_Name.assign(name.c_str(), kMemString);
    }
    else
    {
        CoreString name(m_Name.c_str());
        transfer.Transfer(name, "m_Name", 0x1);
        transfer.Align();
    }
}
