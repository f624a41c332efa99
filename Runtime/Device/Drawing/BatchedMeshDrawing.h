#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstdint>

class GfxBuffer;
class GfxDevice;
class ShaderPropertySheet;
class ThreadSharedObject;
class VertexDeclaration;
struct BatchVertexSource;
struct VertexChannelBinding;

// One sub-mesh as batched drawing reads it. Indices are 16-bit; the first index is a byte offset.
struct BatchSubMesh
{
    int32_t firstIndexByte = 0;
    int32_t indexCount = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t baseVertex = 0;
    int32_t topology = 0;
};

// A mesh's device buffers made current for a channel mask, with its vertex declaration.
struct MeshDrawBuffers
{
    static constexpr int kMaxStreams = 4;
    GfxBuffer* indexBuffer = nullptr;
    VertexStreamSource streams[kMaxStreams];
    int streamCount = 0;
    VertexDeclaration* declaration = nullptr;

    bool SameBuffersAs(const MeshDrawBuffers& other) const;
};

// What batched drawing asks of a mesh; the mesh code implements it over its meshes.
class BatchMesh
{
public:
    virtual ~BatchMesh() = default;
    virtual int GetSubMeshCount() const = 0;
    virtual BatchSubMesh GetSubMesh(int index) const = 0;
    // The CPU copy of the vertices and indices; false when the mesh kept none.
    virtual bool HasCPUVertexData() const = 0;
    virtual const BatchVertexSource& GetVertexSource() const = 0;
    virtual const uint16_t* GetIndexData() const = 0;
    // Makes the mesh's device buffers current for the channels; false when it has none.
    virtual bool GetDrawBuffers(uint32_t channelMask, MeshDrawBuffers& buffers) = 0;
    // A counted reference to the mesh's shared data (null when it has no counted data); the
    // batch gives it back through the device's ReleaseSharedMeshData.
    virtual ThreadSharedObject* AcquireSharedMeshData() = 0;
};

// A renderer of a run, as far as batching looks at it.
struct BatchRenderer
{
    const ShaderPropertySheet* properties = nullptr; // its own property sheet, if any
    uint32_t staticBatchIndex = 0; // 0: not statically batched
    BatchMesh* mesh = nullptr;
    bool hasAdditionalVertexStreams = false;
};

// One renderer of a run that shares a material pass. Transform type bit 2: negative scale;
// bit 1: non-uniform scale.
struct BatchRenderEntry
{
    Matrix4x4f matrix;
    const BatchRenderer* renderer = nullptr;
    int32_t subMeshIndex = 0;
    int32_t transformType = 0;
};

// The index clamped to the mesh's sub-meshes (0 for a mesh without any, or a negative index).
int32_t ClampSubMeshIndex(const BatchMesh& mesh, int32_t index);

// Draws a run of entries with as few device calls as it can: consecutive parts of a statically
// batched mesh with one DrawBuffers, small meshes merged into one dynamic batch (when
// `dynamicBatching`), everything else one by one.
void DrawBatchedMeshRenderers(GfxDevice& device, const BatchRenderEntry* entries, int count,
    const VertexChannelBinding& binding, bool sharedPropertySheet, bool dynamicBatching);

// Consecutive sub-meshes of one statically batched mesh with one DrawBuffers call.
void DrawStaticBatchRun(GfxDevice& device, const MeshDrawBuffers& buffers, const BatchRenderEntry* entries,
    int count, const VertexChannelBinding& binding);

// Among colour and texture coordinates 0-3 (channels 2-6), every channel from the lowest used
// to the highest used.
uint32_t ExtendBatchChannelMask(uint32_t channelMask);
