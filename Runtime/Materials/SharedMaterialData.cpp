/*
 * Allocates and copies the shared records under kMemMaterial, the same label that Release() passes
 * when it gives a reference back.
 */
#include "Runtime/Materials/SharedMaterialData.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

// The base is default-constructed, not copied, so the new record starts with its own reference
// count whatever number of holders the source has.
SharedMaterialData::SharedMaterialData(const SharedMaterialData& source)
    : ThreadSharedObject()
    , shader(source.shader)
    , properties(source.properties, kMemMaterial)
    , keywords(source.keywords)
    , shadowCasterHash(source.shadowCasterHash)
    , stateHash(source.stateHash)
    , flags(source.flags)
{
}

SharedMaterialData* SharedMaterialData::Create()
{
    void* memory = MallocLabeled(sizeof(SharedMaterialData), alignof(SharedMaterialData), kMemMaterial, 0,
        __FILE_NAME__, __LINE__);
    return new (memory) SharedMaterialData();
}

SharedMaterialData* SharedMaterialData::Clone() const
{
    void* memory = MallocLabeled(sizeof(SharedMaterialData), alignof(SharedMaterialData), kMemMaterial, 0,
        __FILE_NAME__, __LINE__);
    return new (memory) SharedMaterialData(*this);
}
