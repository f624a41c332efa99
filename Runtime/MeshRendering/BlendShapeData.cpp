/*
 * Scans the channels in order with a case-sensitive comparison, so an empty list falls through to
 * -1.
 */
#include "Runtime/MeshRendering/BlendShapeData.h"

#include <cstring>

int FindBlendShapeChannelIndex(const BlendShapeData& blendShapes, const char* name)
{
    for (size_t i = 0; i < blendShapes.channels.size(); ++i)
    {
        if (std::strcmp(blendShapes.channels[i].name.c_str(), name) == 0)
            return int(i);
    }
    return -1;
}
