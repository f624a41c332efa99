#pragma once

#include "Runtime/Device/GfxDeviceTypes.h"

// Primitives of n vertices or indices of a topology, as immediate mode and batching count them
// (quads n / 4; a strip of fewer than 2 or 1 elements has none).
inline int PrimitiveCountOf(int topology, int n)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return n / 3;
    case kPrimitiveTriangleStrip: return n > 2 ? n - 2 : 0;
    case kPrimitiveQuads: return n / 4;
    case kPrimitiveLines: return n / 2;
    case kPrimitiveLineStrip: return n > 1 ? n - 1 : 0;
    case kPrimitivePoints: return n;
    default: return 0;
    }
}
