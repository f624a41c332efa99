#pragma once

#include "Runtime/Device/RenderSurfaceBase.h"

#include <cstdint>

// The client's surface record: the device-independent head it hands out, then the real device's
// record, which the worker fills when it allocates one.
struct ClientRenderSurface
{
    RenderSurfaceBase base;
    RenderSurfaceBase* realSurface;
    uint32_t unused;
    uint32_t surfaceState; // 0 contents undefined, 1 cleared, 2 rendered into, 3 left holding contents
};
static_assert(sizeof(RenderSurfaceBase) == 32, "the head the worker copies");
static_assert(sizeof(ClientRenderSurface) == 48);
