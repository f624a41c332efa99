/*
 * Pairs the creation and destruction of the two block types, which come from different allocators:
 * the chart map from engine memory under the GI label, the probe positions from kit memory. A
 * block must therefore go back through its own destroy function.
 */
#include "Runtime/GlobalIllumination/GIPrecomputedBlocks.h"

#include "Platform/GIKit/GeoAllocator.h"

#include <new>

EcmData* CreateEcmData()
{
    void* memory = MallocLabeled(sizeof(EcmData), 16, kMemGI, 0, "", __LINE__);
    return memory != nullptr ? new (memory) EcmData() : nullptr;
}

void DestroyEcmData(EcmData* ecm)
{
    if (ecm == nullptr)
        return;
    // The values are a separate allocation that the record's destructor does not free, so they go
    // while the pointer can still be read.
    if (ecm->data != nullptr)
        FreeLabeled(ecm->data, kMemGI);
    ecm->~EcmData();
    FreeLabeled(ecm, kMemGI);
}

ProbeSetPositions* CreateProbeSetPositions()
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(ProbeSetPositions), 16, "ProbeSetPositions");
    return memory != nullptr ? new (memory) ProbeSetPositions() : nullptr;
}

void DestroyProbeSetPositions(ProbeSetPositions* positions)
{
    if (positions == nullptr)
        return;
    positions->~ProbeSetPositions();
    Geo::GeoAlignedFree(positions, "ProbeSetPositions");
}
