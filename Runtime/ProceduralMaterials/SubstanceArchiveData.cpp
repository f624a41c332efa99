/*
 * Frees each stored linked-data block with the label it was allocated under.
 */
#include "Runtime/ProceduralMaterials/SubstanceArchiveData.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

SubstanceArchiveData::~SubstanceArchiveData()
{
    for (auto& [name, data] : linkedData)
        RADIR_FREE(kMemSubstance, data);
}
