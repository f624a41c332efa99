/*
 * Turns a run of render nodes into batch entries for one batched draw call, or draws each node
 * alone. The first loop links each entry to a renderer record and that to a mesh source, and stops
 * at the first node that cannot be batched. Entries built by then are dropped and the second loop
 * draws the whole run from its start, so the run goes entirely one way or the other.
 */
#include "Runtime/MeshRendering/DrawBatchedMeshNodes.h"

#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/MeshRendering/MeshBatchSource.h"
#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/MeshRendering/MeshRendererNodeData.h"

void DrawBatchedMeshNodes(const RenderNodeQueue& queue, const RenderNodeBatchItem* items, int count,
    const VertexChannelBinding& channels, bool dynamicBatching)
{
    if (count < 1)
        return;
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return;
    // Sources and renderer records are pointed to by the entries: reserved once, never moved.
    dynamic_array<MeshBatchSource> sources(kMemTempAlloc);
    dynamic_array<BatchRenderer> renderers(kMemTempAlloc);
    dynamic_array<BatchRenderEntry> entries(kMemTempAlloc);
    sources.reserve(size_t(count));
    renderers.reserve(size_t(count));
    entries.reserve(size_t(count));
    // A run of one skips the building loop and goes straight to the single draw.
    bool batchable = count > 1;
    for (int i = 0; i < count && batchable; ++i)
    {
        const RenderNode& node = queue.GetNode(items[i].nodeIndex);
        if (node.rendererDataOffset < 0)
        {
            batchable = false;
            break;
        }
        const MeshRendererNodeData& data = *queue.GetData<MeshRendererNodeData>(uint32_t(node.rendererDataOffset));
        if (data.mesh == nullptr || data.replacementStream0 != nullptr)
        {
            batchable = false;
            break;
        }
        MeshBatchSource& source = sources.emplace_back(data);
        // A refusal ends the loop through its condition, after this node's entry has been added;
        // the entries are then not used.
        batchable = source.CanBatchSubMesh(items[i].subsetIndex);
        BatchRenderer& renderer = renderers.emplace_back();
        renderer.properties = node.customProperties;
        renderer.staticBatchIndex = uint32_t(node.staticBatchIndex);
        renderer.mesh = &source;
        renderer.hasAdditionalVertexStreams = data.additionalRendering != nullptr;
        BatchRenderEntry& entry = entries.emplace_back();
        entry.matrix = node.worldMatrix;
        entry.renderer = &renderer;
        entry.subMeshIndex = items[i].subsetIndex;
        entry.transformType = node.transformType;
    }
    if (batchable)
    {
        // The sources and records live in this function's temporary arrays, so the pointers in the
        // entries hold only until it returns.
        DrawBatchedMeshRenderers(*device, entries.data(), int(entries.size()), channels, true, dynamicBatching);
        return;
    }
    for (int i = 0; i < count; ++i)
        MeshRenderer::DrawRenderNode(queue, items[i].nodeIndex, channels, items[i].subsetIndex);
}
