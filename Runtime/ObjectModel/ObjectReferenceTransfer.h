#pragma once

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Links between live objects (a component's game object, a transform's father and children) are
// plain pointers at run time and persistent references in files. These helpers move one between
// the two forms inside a class's Transfer function.

// The object a reference being read names when it is of the expected class, else null: a damaged
// or hostile file may name an object of another class.
template<class T> T* ResolveReadReference(InstanceID instanceID, TransferFlags flags)
{
    if (instanceID == 0)
        return nullptr;
    return Object::DynamicCast<T>(ResolveInstanceIDForRead(instanceID, (flags & kTransferLoadingThreadProduce) != 0));
}

// Transfers a pointer as a PPtr<T>. Readers resolve the stored reference at once; the remap pass
// stores the remapped object back when it writes back.
template<class T, class TransferFunction>
void TransferObjectPointer(TransferFunction& transfer, T*& pointer, const char* name, TransferMetaFlags meta)
{
    PPtr<T> reference(pointer);
    transfer.Transfer(reference, name, meta);
    if constexpr (TransferFunction::kIsReading)
        pointer = ResolveReadReference<T>(reference.GetInstanceID(), transfer.GetFlags());
    else if constexpr (requires { transfer.IsWritingBack(); })
    {
        if (transfer.IsWritingBack())
            pointer = Object::DynamicCast<T>(Object::IDToPointer(reference.GetInstanceID()));
    }
}

// The same for an array of pointers, transferred as a "vector" of PPtr<T>.
template<class T, size_t Alignment, class TransferFunction>
void TransferObjectPointerArray(
    TransferFunction& transfer, dynamic_array<T*, Alignment>& pointers, const char* name, TransferMetaFlags meta)
{
    dynamic_array<PPtr<T>> references(kMemTempAlloc);
    references.resize_initialized(pointers.size());
    for (size_t i = 0; i < pointers.size(); ++i)
        references[i] = PPtr<T>(pointers[i]);
    transfer.Transfer(references, name, meta);

    bool store = TransferFunction::kIsReading;
    if constexpr (requires { transfer.IsWritingBack(); })
        store = transfer.IsWritingBack();
    if (!store)
        return;
    pointers.resize_uninitialized(references.size());
    for (size_t i = 0; i < references.size(); ++i)
    {
        const InstanceID instanceID = references[i].GetInstanceID();
        if constexpr (TransferFunction::kIsReading)
            pointers[i] = ResolveReadReference<T>(instanceID, transfer.GetFlags());
        else
            pointers[i] = Object::DynamicCast<T>(Object::IDToPointer(instanceID));
    }
}
