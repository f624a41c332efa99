/*
 * Builds pooled one-frame renderers for canvas batches and draws their index ranges from one
 * shared pair of buffers. Create links the renderer to its canvas and hands ownership to an
 * intermediate list; draw records are added afterwards, and deletion by the list returns the block
 * to the pool.
 */
#include "Runtime/Cameras/Renderers/CanvasBatchIntermediateRenderer.h"

#include "Runtime/Cameras/Renderers/IntermediateRendererList.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/CoreServices/Utilities/MemoryPool.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"

#include <new>

CanvasBatchIntermediateRenderer::CanvasBatchIntermediateRenderer()
    : m_Records(kMemDynamicArray)
{
}

// The list deletes through a BaseRenderer pointer; the virtual destructor makes that delete pick
// this operator, so the block does not go to the global heap.
void CanvasBatchIntermediateRenderer::operator delete(void* block)
{
    GetCanvasBatchIntermediateRendererPool().Deallocate(block);
}

CanvasBatchIntermediateRenderer* CanvasBatchIntermediateRenderer::Create(List<IntermediateRenderer>& canvasBatches,
    VertexBuffer* vertexBuffer, VertexDeclaration* declaration, uint32_t vertexStride, GfxBuffer* indexBuffer,
    const Matrix4x4f& matrix, uint16_t sequence, const AABB& localBounds, InstanceID material, int layer,
    uint8_t castShadows, bool receiveShadows, IntermediateRendererList* list)
{
    void* block = GetCanvasBatchIntermediateRendererPool().Allocate();
    if (block == nullptr)
        return nullptr;
    auto* renderer = ::new (block) CanvasBatchIntermediateRenderer();
    canvasBatches.push_front(renderer->GetLink());
    renderer->m_Sequence = sequence;
    renderer->m_VertexBuffer = vertexBuffer;
    renderer->m_VertexStride = vertexStride;
    renderer->m_IndexBuffer = indexBuffer;
    renderer->m_Declaration = declaration;
    // Has to precede Add, which copies the layer and world bounds set here.
    renderer->Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
    (list != nullptr ? *list : GetRendererScene().GetIntermediateRenderers()).Add(renderer);
    return renderer;
}

void CanvasBatchIntermediateRenderer::AddDrawRecord(const DeviceDrawRange& range, const ShaderPropertySheet* constants)
{
    // Only the pointer is stored and no reference is taken, so the sheet must live until the
    // record is drawn or cleared.
    m_Records.push_back(DrawRecord {range, constants});
}

void CanvasBatchIntermediateRenderer::Render(int, const VertexChannelBinding& channels)
{
    GfxDevice& device = *GetGfxDevice();
    const VertexStreamSource stream {m_VertexBuffer, m_VertexStride};
    // Once OnSourceReleased has emptied the records, this loop draws nothing and the buffers are
    // not used.
    for (const DrawRecord& record : m_Records)
    {
        if (record.constants != nullptr)
            device.SetShaderPropertiesCopied(*record.constants);
        device.DrawBuffers(m_IndexBuffer, &stream, 1, &record.range, 1, m_Declaration, channels);
    }
}
