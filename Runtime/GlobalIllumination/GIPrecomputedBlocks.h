#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// The two blocks in the engine's own format.

// "ecm": the system's chart map, width x height values of 4 bytes (int32 width, int32 height,
// then the values row by row). The record and its data carry the GI label, 16-byte aligned.
struct EcmData
{
    uint32_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// One probe position record: four 32-bit floats.
struct alignas(16) ProbePosition
{
    float value[4];
};
static_assert(sizeof(ProbePosition) == 16);

// "pos": a probe set's positions (uint32 count, then count records). The object comes from the
// kit's allocator; the kit receives the array's data when the probe set is created.
struct ProbeSetPositions
{
    dynamic_array<ProbePosition> positions {kMemDynamicArray};
};

EcmData* CreateEcmData();
// Frees the values and the record; null does nothing.
void DestroyEcmData(EcmData* ecm);
ProbeSetPositions* CreateProbeSetPositions();
void DestroyProbeSetPositions(ProbeSetPositions* positions);
