#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Device/DynamicVBO.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Particles/Rendering/ParticleMeshBatch.h"

#include <cstdint>

class GfxDevice;
struct ParticleMeshSource;
class ParticleStore;

// The drawing settings a geometry job copies, so that the job never reads the component.
struct ParticleRenderParameters
{
    enum RenderMode : uint16_t
    {
        kBillboard = 0,
        kStretchedBillboard = 1,
        kHorizontalBillboard = 2,
        kVerticalBillboard = 3,
        kMesh = 4,
    };

    uint16_t m_RenderMode = kBillboard;
    uint16_t m_SortMode = 0; // 0 none, 1 distance, 2 oldest last, 3 youngest last
    float m_MinParticleSize = 0.0f;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    int32_t m_RenderAlignment = 0; // 0 camera, 1 world, 2 system transform
    Vector3f m_Pivot {0.0f, 0.0f, 0.0f};
    float maxMeshExtent = 0.0f;
    Mesh* meshes[4] = {nullptr, nullptr, nullptr, nullptr};
};

// Draws the particles of the ParticleSystem on its game object. Geometry is built per camera on
// job workers straight into a dynamic-buffer chunk (PrepareParticleGeometry); this component
// keeps where it lies until the draw. Its world bounds are the system's, set by the system.
//
// Threads: main thread; geometry jobs read only their copy of the parameters.
class ParticleSystemRenderer : public Renderer
{
    RADIR_OBJECT_CLASS(ParticleSystemRenderer, Renderer, 199)

public:
    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void NotifyBecameVisible() override;
    void NotifyBecameInvisible() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    bool SupportsBatching() const override { return true; }
    void RenderMultiple(const BatchInstance* instances, int count, const VertexChannelBinding& channels) override;
    uint16_t GetSortingFudge() const override;

    static void InitializeClass();

    AABB GetLocalParticleAABB() const;
    const AABB& GetWorldParticleAABB() const { return worldBounds; }
    void SetWorldBounds(const AABB& aabb);

    // Packs the usable meshes of m_Mesh..m_Mesh3 into `meshes` (one submesh each).
    void ResolveMeshes();
    void OnMeshDeleted(Mesh* mesh);

    ParticleRenderParameters& GetParameters() { return m_Parameters; }
    const ParticleRenderParameters& GetParameters() const { return m_Parameters; }
    void SetMesh(int slot, InstanceID mesh) { m_Meshes[slot].SetInstanceID(mesh); }
    const dynamic_array<uint16_t>& GetMeshIndices(int slot) const { return meshIndices[slot]; }

    // The batch of mesh mode over the store's particles, with the sources of the participating
    // meshes (4 entries). False when the first mesh is missing or has no vertices: nothing is drawn.
    bool BuildMeshBatch(
        const ParticleStore& store, GfxDevice& device, ParticleMeshBatch& batch, ParticleMeshSource* sources) const;

    // Written by preparation, read by the draws.
    AABB worldBounds = AABB::zero;
    DynamicVBOChunkHandle geometryChunk;
    int32_t firstVertexByte = 0;
    int32_t firstIndexByte = 0;
    uint32_t particleCount = 0;
    Matrix4x4f drawMatrix = Matrix4x4f::identity;
    ParticleMeshBatch meshBatch;
    Matrix4x4f preparedCameraMatrix = Matrix4x4f::identity;
    bool hasPreparedMatrix = false;
    uint32_t preparedGeneration = 0; // the dynamic VBO's frame generation of the preparation

private:
    ParticleRenderParameters m_Parameters;
    ListNode<Object> meshUserLinks[4] {ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this),
        ListNode<Object>(this)};
    dynamic_array<uint16_t> meshIndices[4];
    PPtr<Mesh> m_Meshes[4];
};

template<class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    ParticleRenderParameters& p = m_Parameters;
    transfer.Transfer(p.m_RenderMode, "m_RenderMode");
    transfer.Transfer(p.m_SortMode, "m_SortMode");
    transfer.Transfer(p.m_MinParticleSize, "m_MinParticleSize");
    transfer.Transfer(p.m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(p.m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(p.m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(p.m_LengthScale, "m_LengthScale");
    transfer.Transfer(p.m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(p.m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(p.m_RenderAlignment, "m_RenderAlignment");
    Vector3fTransferProxy pivot {p.m_Pivot};
    transfer.Transfer(pivot, "m_Pivot", 0x200000);
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}
