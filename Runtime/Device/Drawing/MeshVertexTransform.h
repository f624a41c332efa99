#pragma once

#include "Runtime/Device/VertexDeclaration.h"

#include <cstdint>

// A mesh's CPU copy of its vertices as batching reads it: up to four streams and where each
// shader channel lives in them. Positions, normals and tangents are float32 (3, 3 and 4).
struct BatchVertexSource
{
    static constexpr int kMaxStreams = 4;
    const uint8_t* streams[kMaxStreams] = {};
    uint32_t strides[kMaxStreams] = {};
    VertexChannelsLayout channels;

    bool HasChannel(int channel) const { return channels.channels[channel].dimension != 0; }
    // Bytes of the channel per vertex (0 when absent; packed colour is 4).
    int ChannelBytes(int channel) const;
    // Bit c set when channel c is present.
    uint32_t ChannelMask() const;
};

struct TransformVerticesKernelIndex
{
    int row = -1;
    int column = 0;
};

// Transform flags of one batched mesh.
// Transform flags of one batched mesh. The first four name channels the batch layout holds: a
// mesh without one gets a constant in its place (normal: the matrix's z axis; colour: opaque
// white; texture coordinate 0: (0, 0); tangent: the matrix's x axis with w 1).
enum MeshTransformFlags : uint32_t
{
    kMeshTransformNormal = 1 << 0,
    kMeshTransformColor = 1 << 1,
    kMeshTransformTexCoord0 = 1 << 2,
    kMeshTransformTangent = 1 << 3,
    kMeshTransformNormalize = 1 << 4, // non-uniform scale: directions through the inverse transpose
};

// The packed layout of `channelMask`'s channels of a source, in channel order on one stream
// (position, normal, colour, texture coordinates 0-3, tangent), and its bytes per vertex; the
// channels `transformFlags` adds to a source without them take their default formats.
VertexChannelsLayout BatchVertexLayout(
    const BatchVertexSource& source, uint32_t channelMask, uint32_t& stride, uint32_t transformFlags = 0);

// How one source layout is written: the channels, and the vector kernel when the layout allows
// it (extra channels below 24 bytes packed on the position's stream, normals right after
// positions, no inverse transpose, no channel to add); otherwise a scalar loop. Made once per
// layout, used per mesh.
struct MeshVertexTransformPlan
{
    uint32_t channelMask = 0; // every channel written, added ones included
    uint32_t addedChannels = 0; // the flagged channels the source lacks
    uint32_t transformFlags = 0;
    TransformVerticesKernelIndex kernel; // row -1: the scalar loop
    int extraChannel = -1; // the first extra channel the kernel copies from
};

MeshVertexTransformPlan PlanMeshVertexTransform(
    const BatchVertexSource& source, uint32_t channelMask, uint32_t transformFlags);

// Writes vertices [firstVertex, firstVertex + vertexCount) of the plan's channels in the packed
// layout to `destination`: positions as points, normals and tangents as directions through
// `matrix` (16 column-major floats), other channels copied, added channels as constants. The
// plan's vector kernel when it has one, else the scalar loop, which defines the results.
void TransformVerticesForBatch(const MeshVertexTransformPlan& plan, const BatchVertexSource& source,
    uint32_t firstVertex, uint32_t vertexCount, const float* matrix, uint8_t* destination);
void TransformVerticesGeneric(const MeshVertexTransformPlan& plan, const BatchVertexSource& source,
    uint32_t firstVertex, uint32_t vertexCount, const float* matrix, uint8_t* destination);
