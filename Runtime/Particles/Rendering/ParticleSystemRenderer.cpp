/*
 * Keeps the component side of particle drawing: it holds the settings, turns mesh references into
 * pointers and triangle lists, and reports the particle system's bounds as its own. ResolveMeshes
 * must run after the references change, because BuildMeshBatch reads just the packed pointers and
 * copied indices. Links in the meshes' user lists go with the deletion message that clears
 * pointers to a dying mesh. SetWorldBounds receives a world box, and the local box is derived from
 * it. Drawing needs preparation for the current camera, which Render does itself and
 * RenderMultiple leaves to its caller.
 */
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"

#include <algorithm>
#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer)
RADIR_IMPLEMENT_RUN_TRANSFER(ParticleSystemRenderer)

namespace
{
void ParticleRendererMeshDeleted(Object* receiver, int /*messageID*/, MessageArgument& argument)
{
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshDeleted(static_cast<Mesh*>(argument.value.pointerValue));
}

// Null without a game object or without a ParticleSystem on it, so callers must test the result.
ParticleSystem* FindParticleSystem(const Renderer& renderer)
{
    Radir::GameObject* gameObject = renderer.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<ParticleSystem*>(gameObject->GetComponentExactClass(ParticleSystem::kClassID));
}

} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeParticleSystem)
{
    SetReflectionProbeUsage(0);
    for (dynamic_array<uint16_t>& indices : meshIndices)
        indices.set_memory_label(label);
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kDidModifyMeshDelete, &ParticleRendererMeshDeleted, Mesh::kClassID);
}

void ParticleSystemRenderer::CleanupBeforeDestroy()
{
    // Unlinks while this object is still whole; a link left behind would leave a mesh's user list
    // pointing into a destroyed renderer.
    for (ListNode<Object>& link : meshUserLinks)
        link.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void ParticleSystemRenderer::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    ResolveMeshes();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    ParticleRenderParameters& p = m_Parameters;
    // Written so that a NaN fails every comparison and takes the fallback.
    if (!(p.m_MinParticleSize > 0.0f))
        p.m_MinParticleSize = 0.0f;
    // Needs the minimum settled first: a minimum of 0.7 with a maximum of 0.5 gives 0.7 for both.
    if (!(p.m_MinParticleSize < p.m_MaxParticleSize))
        p.m_MaxParticleSize = p.m_MinParticleSize;
    p.m_NormalDirection = std::clamp(p.m_NormalDirection, 0.0f, 1.0f);
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    // Also nulls the resolved mesh pointers, which live in the parameters, so BuildMeshBatch
    // returns false until ResolveMeshes finds a mesh again.
    m_Parameters = ParticleRenderParameters();
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    worldBounds = AABB::zero;
}

// j walks the references and k the packed slots. If m_Mesh is null and m_Mesh1 has two submeshes,
// m_Mesh2 lands in slot 0, with its triangles in meshIndices[0].
void ParticleSystemRenderer::ResolveMeshes()
{
    m_Parameters.maxMeshExtent = 0.0f;
    int k = 0;
    // Clears all slots up front, since those left unused below would otherwise keep a previous
    // mesh.
    for (int j = 0; j < 4; ++j)
    {
        m_Parameters.meshes[j] = nullptr;
        meshUserLinks[j].RemoveFromList();
    }
    for (int j = 0; j < 4; ++j)
    {
        Mesh* mesh = m_Meshes[j];
        if (mesh == nullptr)
            continue;
        if (mesh->GetSubMeshCount() != 1)
        {
            // j is never below k, so this cannot wipe a list already filled for a packed slot.
            meshIndices[j].clear();
            continue;
        }
        dynamic_array<uint16_t>& indices = meshIndices[k];
        indices.clear();
        const int topology = mesh->GetSubMesh(0).topology;
        const uint16_t* source = mesh->GetSubMeshIndexData(0);
        const uint32_t sourceCount = mesh->GetSubMesh(0).indexCount;
        // Indices are copied, so later changes to the mesh show only after another ResolveMeshes.
        // Missing index data or another topology leaves the list empty, yet the mesh still takes
        // its slot.
        if (source != nullptr && topology == kMeshTopologyTriangles)
            indices.insert(indices.end(), source, source + sourceCount);
        else if (source != nullptr && topology == kMeshTopologyTriangleStrip)
            AppendStripTriangles(source, sourceCount, indices);
        m_Parameters.meshes[k] = mesh;
        bool listed = false;
        // A mesh used in several slots is linked once, through the first of them.
        for (int i = 0; i < k; ++i)
            listed = listed || m_Parameters.meshes[i] == mesh;
        if (!listed)
            mesh->AddUser(meshUserLinks[k]);
        const Vector3f extent = mesh->GetLocalAABB().m_Extent;
        m_Parameters.maxMeshExtent = std::max(m_Parameters.maxMeshExtent, Magnitude(extent));
        ++k;
    }
}

// Checks all four slots, since one mesh may fill several. The gap is not closed, and
// BuildMeshBatch stops at it.
void ParticleSystemRenderer::OnMeshDeleted(Mesh* mesh)
{
    for (int j = 0; j < 4; ++j)
    {
        if (m_Parameters.meshes[j] == mesh)
        {
            m_Parameters.meshes[j] = nullptr;
            meshUserLinks[j].RemoveFromList();
        }
    }
}

void ParticleSystemRenderer::NotifyBecameVisible()
{
    Super::NotifyBecameVisible();
    if (ParticleSystem* system = FindParticleSystem(*this))
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::NotifyBecameInvisible()
{
    Super::NotifyBecameInvisible();
    if (ParticleSystem* system = FindParticleSystem(*this))
        system->RendererBecameInvisible();
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
    {
        if (Transform* transform = GetRenderingTransform())
            m_TransformType = transform->CalculateTransformMatrix(m_WorldMatrix);
        m_TransformDirty = false;
    }
    if (m_BoundsDirty)
    {
        UpdateLocalAABB();
        m_BoundsDirty = false;
    }
    // The world box is taken as it was set, not rebuilt from the local box, which can be looser.
    m_WorldAABB = worldBounds;
}

AABB ParticleSystemRenderer::GetLocalParticleAABB() const
{
    const Transform* transform = GetRenderingTransform();
    if (transform == nullptr)
        return worldBounds;
    AABB local;
    // The result encloses the turned corners, so it can outgrow the world box: a 2 by 2 square
    // turned by 45 degrees needs sides of about 2.83.
    TransformAABBByCorners(worldBounds, transform->GetWorldToLocalMatrix(), local);
    return local;
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_LocalAABB = GetLocalParticleAABB();
}

void ParticleSystemRenderer::UpdateSceneMembership()
{
    // Without a system there is nothing to draw: the renderer stays out of the scene until a
    // system on its object asks for it again.
    if (FindParticleSystem(*this) == nullptr)
    {
        SetPendingSceneUpdate(false);
        RemoveFromScene();
        return;
    }
    MarkBoundsDirty();
    Super::UpdateSceneMembership();
}

uint16_t ParticleSystemRenderer::GetSortingFudge() const
{
    // The loop's fudge slot is an unsigned 16-bit value: the stored float is clamped into it, so a
    // negative bias is no bias rather than the largest one.
    const float fudge = m_Parameters.m_SortingFudge;
    // Catches NaN too. Below, the cast drops the fraction (2.9 becomes 2), and the upper limit is
    // tested first because casting a float beyond the range of uint16_t is undefined.
    if (!(fudge > 0.0f))
        return 0;
    return fudge >= 65535.0f ? uint16_t(65535) : uint16_t(fudge);
}

void ParticleSystemRenderer::SetWorldBounds(const AABB& aabb)
{
    worldBounds = aabb;
    // Makes the next UpdateTransformInfo derive the local box again.
    MarkBoundsDirty();
}

void ParticleSystemRenderer::Render(int /*subsetIndex*/, const VertexChannelBinding& channels)
{
    // Must come before RenderMultiple, which draws from what preparation stored in this renderer.
    PrepareParticleRenderersForCurrentCamera(*this);
    BatchInstance instance;
    instance.renderer = this;
    RenderMultiple(&instance, 1, channels);
}

void ParticleSystemRenderer::RenderMultiple(
    const BatchInstance* instances, int count, const VertexChannelBinding& channels)
{
    DrawParticleRenderers(instances, count, channels);
}
