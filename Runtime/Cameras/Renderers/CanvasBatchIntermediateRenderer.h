#pragma once

#include "Runtime/Cameras/Renderers/IntermediateRenderer.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstdint>

class Camera;
class GfxBuffer;
class IntermediateRendererList;
class VertexDeclaration;

// One canvas batch drawn by one camera (or by every camera of the frame): the canvas's vertex
// and index buffers and a list of index ranges, each with its per-draw constants. Blocks come
// from a pool and go back every frame.
class CanvasBatchIntermediateRenderer : public IntermediateRenderer
{
public:
    struct DrawRecord
    {
        DeviceDrawRange range;
        const ShaderPropertySheet* constants = nullptr;
    };

    // Made in a pool block, linked at the head of the canvas's batch list and added to `list`
    // (the camera's, or the renderer scene's when null).
    static CanvasBatchIntermediateRenderer* Create(List<IntermediateRenderer>& canvasBatches,
        VertexBuffer* vertexBuffer, VertexDeclaration* declaration, uint32_t vertexStride, GfxBuffer* indexBuffer,
        const Matrix4x4f& matrix, uint16_t sequence, const AABB& localBounds, InstanceID material, int layer,
        uint8_t castShadows, bool receiveShadows, IntermediateRendererList* list);
    // Returns the block to its pool.
    static void operator delete(void* block);

    void AddDrawRecord(const DeviceDrawRange& range, const ShaderPropertySheet* constants);
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void OnSourceReleased() override { m_Records.clear_dealloc(); }
    uint16_t GetSequenceNumber() const { return m_Sequence; }
    // The canvas's sorting layer and order (MakeRendererSortKey).
    void SetSortKey(uint32_t key) { m_SortKey = key; }
    size_t GetDrawRecordCount() const { return m_Records.size(); }

private:
    CanvasBatchIntermediateRenderer();

    uint16_t m_Sequence = 0;
    VertexBuffer* m_VertexBuffer = nullptr;
    uint32_t m_VertexStride = 0;
    GfxBuffer* m_IndexBuffer = nullptr;
    VertexDeclaration* m_Declaration = nullptr;
    dynamic_array<DrawRecord> m_Records;
};
