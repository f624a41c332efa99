#pragma once

#include <cstdint>

class VertexDeclaration;

// How the particles of a mesh-mode renderer split into draws that 16-bit indices can address.
// meshCount 0 draws nothing.
struct ParticleMeshBatch
{
    static constexpr int kMaxBatches = 8;

    uint16_t meshCount = 0;
    uint16_t vertexStride = 0;
    uint16_t uvChannelCount = 0;
    uint16_t batchCount = 0;
    int32_t normalTangentMask = 0;
    uint32_t channelMask = 0;
    VertexDeclaration* vertexDeclaration = nullptr;
    int32_t batchEndParticle[kMaxBatches] = {};
    int32_t batchEndVertex[kMaxBatches] = {};
    int32_t batchEndIndex[kMaxBatches] = {};
};
