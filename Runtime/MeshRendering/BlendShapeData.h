#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"

#include <cstdint>

// One vertex of a blend-shape frame: the deltas it adds to mesh vertex `index`.
struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0;
};
static_assert(sizeof(BlendShapeVertex) == 40);

// A frame: a run of BlendShapeData::vertices.
struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

// A named channel: a run of BlendShapeData::shapes.
struct MeshBlendShapeChannel
{
    SharedNameString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
};

// A mesh's blend shapes: the vertex deltas of every frame, the frames, the channels that group
// them and each frame's full weight.
struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices = dynamic_array<BlendShapeVertex>(kMemGeometry);
    dynamic_array<MeshBlendShape> shapes = dynamic_array<MeshBlendShape>(kMemGeometry);
    dynamic_array<MeshBlendShapeChannel> channels = dynamic_array<MeshBlendShapeChannel>(kMemGeometry);
    dynamic_array<float> fullWeights = dynamic_array<float>(kMemGeometry);

    bool HasChannels() const { return !channels.empty(); }
    void Clear()
    {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }
};

// The index of the first channel whose name is `name`, or -1.
int FindBlendShapeChannelIndex(const BlendShapeData& blendShapes, const char* name);
