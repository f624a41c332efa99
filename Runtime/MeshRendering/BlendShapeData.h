#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/TempString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"
#include "Runtime/MeshRendering/MeshTransferHelpers.h"

#include <cstdint>

// One vertex of a blend-shape frame: the deltas it adds to mesh vertex `index`.
struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0;

    static constexpr size_t kMinimumStreamedSize = 40;
    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferVector3f(transfer, vertex, "vertex");
        TransferVector3f(transfer, normal, "normal");
        TransferVector3f(transfer, tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};
static_assert(sizeof(BlendShapeVertex) == 40);

// A frame: a run of BlendShapeData::vertices.
struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    // 12 bytes in the stream: the two flags and two pad bytes.
    static constexpr size_t kMinimumStreamedSize = 12;
    static const char* GetTypeString() { return "MeshBlendShape"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

// A named channel: a run of BlendShapeData::shapes.
struct MeshBlendShapeChannel
{
    SharedNameString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    // The name (length, characters, pad to 4: strings align themselves), then the three values.
    static constexpr size_t kMinimumStreamedSize = 16;
    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsReading)
        {
            TempString text(name.c_str());
            transfer.Transfer(text, "name");
            name.assign(text.c_str(), kMemString);
        }
        else
        {
            CoreString text(name.c_str());
            transfer.Transfer(text, "name");
        }
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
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

    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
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
