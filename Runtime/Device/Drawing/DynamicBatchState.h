#pragma once

#include "Runtime/Device/Drawing/MeshVertexTransform.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/Device/VertexChannelBinding.h"

#include <cstdint>

class VertexDeclaration;

// Limits of dynamic and static batching. Indices are 16-bit, so a dynamic batch stays within
// 65,535 vertices; the per-mesh limits keep the CPU transform to small meshes.
constexpr uint32_t kDynamicBatchMaxMeshVertices = 300;
constexpr uint32_t kDynamicBatchMaxMeshAttributes = 900; // vertices x channels used
constexpr uint32_t kDynamicBatchMaxVertices = 65535;
constexpr uint32_t kDynamicBatchMaxIndices = 32000;
constexpr uint32_t kStaticBatchMaxIndices = 49152;
constexpr int kStaticBatchRangesOnStack = 70;

// Whether a mesh is small enough to transform on the CPU into a dynamic batch.
bool CanDynamicBatchMesh(bool hasCPUVertexData, uint32_t channelMask, uint32_t vertexCount);

// The index room one part of a run needs: its index count, and for a triangle strip 1 more
// for the first part (its odd-count repeat) or 3 more for every further part (the two indices
// that join it to the previous part, and the repeat).
uint32_t BatchIndexAllowance(int topology, uint32_t indexCount, bool firstPart);

// The dynamic batch in progress on a device, between BeginDynamicBatching and
// EndDynamicBatching. Not valid when no chunk was obtained: the batch is then dropped.
struct DynamicBatchState
{
    bool valid = false;
    uint64_t startTime = 0;
    VertexChannelBinding binding;
    uint32_t channelMask = 0;
    uint32_t vertexCapacity = 0;
    uint32_t indexCapacity = 0;
    int32_t topology = 0;
    uint32_t stride = 0;
    VertexDeclaration* declaration = nullptr;
    DynamicVBOChunkHandle chunk;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
    uint32_t verticesWritten = 0;
    uint32_t indicesWritten = 0;
    uint32_t meshes = 0;
    // The transform plan of the last mesh layout batched, reused while meshes share the layout.
    bool hasPlan = false;
    VertexChannelsLayout planChannels;
    uint32_t planStrides[BatchVertexSource::kMaxStreams] = {};
    MeshVertexTransformPlan plan;
};
