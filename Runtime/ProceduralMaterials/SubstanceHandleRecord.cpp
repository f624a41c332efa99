/*
 * Manages the lifetime of a reference-counted record that is built in aligned raw memory and
 * therefore destroyed and freed by hand. The count starts at 0, so a creator must call Retain
 * before any Release can free the record.
 */
#include "Runtime/ProceduralMaterials/SubstanceHandleRecord.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ProceduralMaterials/SubstanceSystem.h"

#include <cstring>
#include <new>

SubstanceHandleRecord* SubstanceHandleRecord::Create()
{
    void* memory = RADIR_MALLOC_ALIGNED(kMemSubstance, sizeof(SubstanceHandleRecord), 32);
    return memory == nullptr ? nullptr : new (memory) SubstanceHandleRecord();
}

void SubstanceHandleRecord::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last holder.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    GetSubstanceSystem()->ForgetHandle(this);
    GetSubstanceSystem()->ReleaseHandle(kitHandle);
    if (!dataNotOwned && linkedData != nullptr)
        RADIR_FREE(kMemSubstance, linkedData);
    this->~SubstanceHandleRecord();
    RADIR_FREE(kMemSubstance, this);
}

bool SubstanceHandleRecord::CopyLinkedData(const void* data, size_t size)
{
    void* copy = RADIR_MALLOC_ALIGNED(kMemSubstance, size == 0 ? 1 : size, 32);
    if (copy == nullptr)
        return false;
    if (size != 0)
        std::memcpy(copy, data, size);
    // The old block goes only after the new copy exists, so a failed allocation leaves the record
    // as it was.
    if (!dataNotOwned && linkedData != nullptr)
        RADIR_FREE(kMemSubstance, linkedData);
    linkedData = copy;
    linkedDataSize = size;
    dataNotOwned = false;
    return true;
}
