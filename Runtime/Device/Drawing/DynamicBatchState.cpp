#include "Runtime/Device/Drawing/DynamicBatchState.h"

#include "Runtime/Device/GfxDeviceTypes.h"

#include <bit>

bool CanDynamicBatchMesh(bool hasCPUVertexData, uint32_t channelMask, uint32_t vertexCount)
{
    if (vertexCount > kDynamicBatchMaxMeshVertices || !hasCPUVertexData)
        return false;
    return vertexCount * uint32_t(std::popcount(channelMask)) <= kDynamicBatchMaxMeshAttributes;
}

uint32_t BatchIndexAllowance(int topology, uint32_t indexCount, bool firstPart)
{
    if (topology != kPrimitiveTriangleStrip)
        return indexCount;
    return indexCount + (firstPart ? 1 : 3);
}
