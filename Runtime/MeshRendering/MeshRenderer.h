#pragma once

#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Renderer.h"

class RenderNodeQueue;

// Draws the mesh its game object's MeshFilter names: one submesh per material slot, optionally
// with the vertex streams of a second mesh ("m_AdditionalVertexStreams") added to every draw. Its
// render nodes carry counted references to the mesh's geometry and device buffers, so drawing
// them touches neither the component nor the mesh.
//
// Threads: main thread; the node callbacks run on the thread that owns the device.
class MeshRenderer : public Renderer
{
    RADIR_OBJECT_CLASS(MeshRenderer, Renderer, 23)

public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    int AddAsRenderNode(RenderNodeQueue& queue, int listIndex, int nodeIndex, int replacementTag) override;
    bool SupportsBatching() const override { return true; }
    void RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding& channels) override;
    int GetStaticBatchIndex() const override;
    uint32_t GetMeshHandle() const override;

    static void InitializeClass();

    void SetSharedMeshID(InstanceID id);
    InstanceID GetSharedMeshID() const { return m_SharedMeshID; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void SetAdditionalVertexStreams(Mesh* mesh) { m_AdditionalVertexStreams = mesh; }
    Mesh* GetAdditionalVertexStreams() const { return m_AdditionalVertexStreams; }

    // Message handlers.
    void OnDidModifyMesh();
    void OnDidDeleteMesh() { m_CachedMesh = nullptr; }

    // The render node's operations.
    static void DrawRenderNode(
        const RenderNodeQueue& queue, int nodeIndex, const VertexChannelBinding& channels, int subsetIndex);
    static void ReleaseRenderNode(RenderNodeQueue& queue, int nodeIndex);

private:
    void UpdateCachedMesh();

    ListNode<Object> m_MeshUser {this};
    Mesh* m_CachedMesh = nullptr;
    InstanceID m_SharedMeshID = 0;
    PPtr<Mesh> m_AdditionalVertexStreams;
};

template<class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", 1);
}
