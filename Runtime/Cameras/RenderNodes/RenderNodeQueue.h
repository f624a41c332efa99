#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>

class BaseRenderer;
class Renderable;
class RenderNodeQueue;
class ShaderPropertySheet;
class SharedMaterialData;
struct VertexChannelBinding;

// Draws node `nodeIndex` from the node's own data, with the applied pass's channels.
using RenderNodeDrawCallback = void (*)(
    const RenderNodeQueue& queue, int nodeIndex, const VertexChannelBinding& channels, int subsetIndex);
// One draw of a run of nodes: the node and the subset (sub-mesh) it draws.
struct RenderNodeBatchItem
{
    int32_t nodeIndex = 0;
    int32_t subsetIndex = 0;
};
// Draws a run of nodes that share the applied pass with as few device calls as it can; dynamic
// batching only while `dynamicBatching`.
using RenderNodeDrawMultipleCallback = void (*)(const RenderNodeQueue& queue, const RenderNodeBatchItem* items,
    int count, const VertexChannelBinding& channels, bool dynamicBatching);
// Drops what the node's own record holds; called once, when the queue is cleaned up.
using RenderNodeReleaseCallback = void (*)(RenderNodeQueue& queue, int nodeIndex);

enum RenderNodeFlags : uint8_t
{
    kRenderNodeCanBatch = 1,
    kRenderNodeTwoSidedShadows = 2,
    kRenderNodeReceiveShadows = 4,
    kRenderNodeCustomRenderable = 8, // a render-queue renderable (halo, projector), not a renderer
};

// One material slot of a node: the material's shared data (a reference the queue holds) and the
// material's value of the replacement tag, -1 when it has none or no tag was asked for.
struct RenderNodeMaterial
{
    SharedMaterialData* sharedMaterial = nullptr;
    int32_t tagValue = -1;
};

// What the render loops, replacement passes and shadow casters need of one renderer, copied so
// that drawing and sorting read no renderer state (a new node is all zeros but its record offset): matrices, bounds, lightmap data, flags, the
// material slots and sub-meshes (in the queue's data buffer) and, for renderers that draw from
// their own record, that record and the callbacks that use it.
struct RenderNode
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    Vector4f lightmapST {0.0f, 0.0f, 0.0f, 0.0f};
    Vector4f dynamicLightmapST {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t listIndex = 0; // the culled list the renderer came from
    int32_t nodeIndex = 0; // its index in that list
    int32_t transformType = 0;
    int32_t materialCount = 0;
    uint32_t meshHandle = 0;
    int32_t staticBatchIndex = 0;
    uint16_t lightmapIndex = 0;
    uint16_t dynamicLightmapIndex = 0;
    int32_t reflectionProbeUsage = 0;
    int32_t lightProbeIndex = 0;
    int32_t customPropertyHash = 0;
    ShaderPropertySheet* customProperties = nullptr; // a reference the queue holds
    uint32_t materialsOffset = 0; // RenderNodeMaterial[materialCount] in the data buffer
    uint32_t subsetsOffset = 0; // uint32_t[materialCount] in the data buffer
    int32_t rendererDataOffset = -1; // the renderer's own record in the data buffer, -1 without
    RenderNodeDrawCallback drawCallback = nullptr;
    RenderNodeDrawMultipleCallback drawMultipleCallback = nullptr;
    RenderNodeReleaseCallback releaseCallback = nullptr;
    uint8_t flags = 0;
    uint8_t rendererType = 0;
    BaseRenderer* renderer = nullptr;
    Renderable* renderable = nullptr; // custom renderables only
    int32_t renderQueue = 0; // custom renderables only
};

// The render nodes of one pass over the visible renderers, and one data buffer for what the
// nodes point into (by offset, so the buffer may grow while nodes are added). The queue holds a
// reference to every node's property sheet and material data; Cleanup (or the destructor) calls
// each node's release callback once and then drops those references.
//
// Threads: filled on the main thread; render jobs may read it until it is cleaned up.
class RenderNodeQueue
{
public:
    explicit RenderNodeQueue(MemoryLabel label = kMemRenderer);
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;
    ~RenderNodeQueue();

    // Appends a zeroed node and returns its index.
    int AddNode();
    // Reserves `bytes` zeroed bytes (16-byte aligned) in the data buffer; returns their offset.
    uint32_t AllocateData(size_t bytes);
    // Releases every node's record, sheet and materials and empties the queue.
    void Cleanup();

    int GetNodeCount() const { return int(m_Nodes.size()); }
    RenderNode& GetNode(int index) { return m_Nodes[size_t(index)]; }
    const RenderNode& GetNode(int index) const { return m_Nodes[size_t(index)]; }
    template<class T> T* GetData(uint32_t offset) { return reinterpret_cast<T*>(DataAt(offset)); }
    template<class T> const T* GetData(uint32_t offset) const
    {
        return reinterpret_cast<const T*>(const_cast<RenderNodeQueue*>(this)->DataAt(offset));
    }
    const RenderNodeMaterial* GetMaterials(const RenderNode& node) const
    {
        return GetData<RenderNodeMaterial>(node.materialsOffset);
    }
    const uint32_t* GetSubsets(const RenderNode& node) const { return GetData<uint32_t>(node.subsetsOffset); }

private:
    struct alignas(16) DataBlock
    {
        uint8_t bytes[16];
    };
    uint8_t* DataAt(uint32_t offset) { return reinterpret_cast<uint8_t*>(m_Data.data()) + offset; }

    dynamic_array<RenderNode> m_Nodes;
    dynamic_array<DataBlock> m_Data;
};
