/*
 * Plain pointers without a destructor: whoever drops the record must call Release first.
 */
#pragma once

#include "Platform/GIKit/GIKitBlocks.h"
#include "Runtime/GlobalIllumination/GIPrecomputedBlocks.h"

// One probe set's blocks.
struct ProbeSetData
{
    Enlighten::RadProbeSetCore* probeSetCore = nullptr;
    ProbeSetPositions* positions = nullptr;

    void Release();
};
