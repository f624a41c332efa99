/*
 * Frees both blocks and nulls their pointers, leaving the record empty and reusable.
 */
#include "Runtime/GlobalIllumination/ProbeSetData.h"

#include "Platform/GIKit/GIKitBlockReaders.h"

void ProbeSetData::Release()
{
    Enlighten::FreeRadProbeSetCore(probeSetCore);
    DestroyProbeSetPositions(positions);
    probeSetCore = nullptr;
    positions = nullptr;
}
