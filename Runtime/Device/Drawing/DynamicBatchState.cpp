#include "Runtime/Device/Drawing/DynamicBatchState.h"

#include "Runtime/Device/GfxDeviceTypes.h"


bool CanDynamicBatchMesh(bool hasCPUVertexData, uint32_t channelMask, uint32_t vertexCount)
{
    if (vertexCount > kDynamicBatchMaxMeshVertices || !hasCPUVertexData)
        return false;
    // A few bits: counted here rather than through a library call on processors without a
    // population-count instruction.
    uint32_t channels = 0;
    for (uint32_t bits = channelMask; bits != 0; bits &= bits - 1)
        ++channels;
    return vertexCount * channels <= kDynamicBatchMaxMeshAttributes;
}

uint32_t BatchIndexAllowance(int topology, uint32_t indexCount, bool firstPart)
{
    if (topology != kPrimitiveTriangleStrip)
        return indexCount;
    return indexCount + (firstPart ? 1 : 3);
}
