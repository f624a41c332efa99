#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer)

namespace
{
constexpr float kActiveBlendShapeWeight = 0.0001f;

int QualityBlendWeights()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 4;
}

// A float channel of stream 0 with at least `dimension` components: its offset, else -1.
int Stream0FloatChannelOffset(const VertexData& data, int channel, int dimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    if (!data.HasChannel(channel) || info.stream != 0 || info.format != kVertexFormatFloat
        || info.dimension < dimension)
        return -1;
    return info.offset;
}
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode)
    , m_Bones(label)
    , m_BlendShapeWeights(label)
    , m_MainMemoryOutput(label)
{
    GetSkinnedRenderers().push_back(m_SkinnedNode);
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    m_SkinnedNode.RemoveFromList();
}

void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    m_SkinnedNode.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

List<SkinnedMeshRenderer>& SkinnedMeshRenderer::GetSkinnedRenderers()
{
    static List<SkinnedMeshRenderer> renderers;
    return renderers;
}

void SkinnedMeshRenderer::UpdateLocalAABB()
{
    const Mesh* mesh = GetMesh();
    m_LocalAABB = mesh != nullptr ? mesh->GetLocalAABB() : AABB();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UnbindFromAnimator();
}

Transform* SkinnedMeshRenderer::GetRootBoneTransform() const
{
    Transform* root = m_RootBone;
    return root != nullptr ? root : GetRenderingTransform();
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    const Mesh* mesh = GetMesh();
    const int count = mesh != nullptr ? int(mesh->GetBlendShapes().channels.size()) : 0;
    if (index < 0 || index >= count)
    {
        const CoreString message = FormatString("Array index (%d) is out of bounds (size=%d)", index, count);
        RADIR_LOG_ERROR_OBJECT(message.c_str(), GetInstanceID());
        return;
    }
    if (m_BlendShapeWeights.size() < size_t(count))
        m_BlendShapeWeights.resize_initialized(size_t(count), 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    return index >= 0 && size_t(index) < m_BlendShapeWeights.size() ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

int SkinnedMeshRenderer::GetActiveBlendShapeCount() const
{
    const Mesh* mesh = GetMesh();
    const size_t channels = mesh != nullptr ? mesh->GetBlendShapes().channels.size() : 0;
    const size_t count = std::min(channels, m_BlendShapeWeights.size());
    int active = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (m_BlendShapeWeights[i] > kActiveBlendShapeWeight)
            active = int(i) + 1;
    }
    return active;
}

bool SkinnedMeshRenderer::BindToAnimator()
{
    UnbindFromAnimator();
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return false;
    if (mesh->GetBoneNameHashes().size() != mesh->GetSharedMeshData().m_BindPose.size())
    {
        RADIR_LOG_ERROR_OBJECT("Bones do not match bindpose.", mesh->GetInstanceID());
        return false;
    }
    // Mapping bone hashes to a skeleton is the animation module's; without it there is nothing
    // to bind to.
    return false;
}

SkinMeshInfo* SkinnedMeshRenderer::PrepareSkin(int flags, const Matrix4x4f* worldToFrame)
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;
    int bindPoses = int(mesh->GetSharedMeshData().m_BindPose.size());
    const int activeBlendShapes = GetActiveBlendShapeCount();
    bool skinning = false;
    if (bindPoses >= 1)
    {
        if (!mesh->CheckBoneIndices(bindPoses))
        {
            RADIR_LOG_ERROR_OBJECT("Bone influences do not match bones.", GetInstanceID());
            return nullptr;
        }
        const bool matrices = !m_Bones.empty() || m_AnimatorBound || BindToAnimator();
        skinning = !mesh->GetSharedMeshData().m_Skin.empty() && matrices;
    }
    if (!skinning)
        bindPoses = 0;

    const VertexData& vertices = mesh->GetSharedMeshData().m_VertexData;
    SkinMeshInfo* info = SkinMeshInfo::Allocate(bindPoses, activeBlendShapes);
    info->boneCount = bindPoses;
    info->blendShapeCount = activeBlendShapes;
    info->vertexCount = int32_t(vertices.GetVertexCount());
    if (skinning)
    {
        info->bonesPerVertex = m_Quality != 0 ? m_Quality : QualityBlendWeights();
        info->boneInfluences = mesh->GetSkin(info->bonesPerVertex);
        if (info->boneInfluences == nullptr)
        {
            SkinMeshInfo::Release(info);
            return nullptr;
        }
        const Transform* root = GetRootBoneTransform();
        const Matrix4x4f rootFromWorld = worldToFrame != nullptr ? *worldToFrame
            : root != nullptr                                    ? root->GetWorldToLocalMatrixNoScale()
                                                                 : Matrix4x4f().SetIdentity();
        const dynamic_array<Matrix4x4f>& poses = mesh->GetSharedMeshData().m_BindPose;
        for (int i = 0; i < bindPoses; ++i)
        {
            const Transform* bone = size_t(i) < m_Bones.size() ? static_cast<Transform*>(m_Bones[size_t(i)]) : nullptr;
            Matrix4x4f boneToWorld;
            if (bone != nullptr)
                boneToWorld = bone->GetLocalToWorldMatrix();
            else
                boneToWorld.SetIdentity();
            Matrix4x4f rootFromBone;
            MultiplyMatrices4x4(rootFromWorld, boneToWorld, rootFromBone);
            MultiplyMatrices4x4(rootFromBone, poses[size_t(i)], info->boneMatrices[i]);
        }
    }
    if (activeBlendShapes > 0)
    {
        std::copy(
            m_BlendShapeWeights.begin(), m_BlendShapeWeights.begin() + activeBlendShapes, info->blendShapeWeights);
        info->blendShapes = &mesh->GetBlendShapes();
    }

    // The record keeps the geometry it reads alive until the job is done.
    SharedMeshData* shared = mesh->AcquireSharedMeshData();
    info->heldObject = shared;
    const StreamInfo& stream = shared->m_VertexData.GetStream(0);
    info->source = shared->m_VertexData.GetData() + stream.offset;
    info->sourceStride = info->destinationStride = stream.stride;
    info->normalOffset = std::max(Stream0FloatChannelOffset(vertices, kShaderChannelNormal, 3), 0);
    info->tangentOffset = std::max(Stream0FloatChannelOffset(vertices, kShaderChannelTangent, 4), 0);
    info->hasNormals = Stream0FloatChannelOffset(vertices, kShaderChannelNormal, 3) >= 0;
    info->hasTangents = Stream0FloatChannelOffset(vertices, kShaderChannelTangent, 4) >= 0;
    if ((flags & kPrepareMainMemoryOutput) != 0)
    {
        m_MainMemoryOutput.resize_initialized(size_t(stream.stride) * vertices.GetVertexCount(), 0);
        info->destination = m_MainMemoryOutput.data();
    }
    return info;
}

void UpdateAllSkinnedMeshes(bool renderPass, dynamic_array<SkinnedMeshRenderer*>& prepared)
{
    // No renderer has cloth here: all of them belong to the render pass.
    if (!renderPass)
        return;
    dynamic_array<JobWaitHandle> jobs(kMemTempAlloc);
    List<SkinnedMeshRenderer>& renderers = SkinnedMeshRenderer::GetSkinnedRenderers();
    for (ListNode<SkinnedMeshRenderer>* node = renderers.First(); node != renderers.End(); node = node->GetNext())
    {
        SkinnedMeshRenderer& renderer = *node->GetOwner();
        SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kPrepareMainMemoryOutput);
        if (info == nullptr)
            continue;
        jobs.push_back(JobWaitHandle());
        ScheduleJob(jobs.back(), &DeformSkinnedMeshJob, info);
        prepared.push_back(&renderer);
    }
    for (JobWaitHandle& job : jobs)
        WaitForJobHandle(job);
}

void UpdateSkinnedMeshesForFrame()
{
    dynamic_array<SkinnedMeshRenderer*> prepared(kMemTempAlloc);
    UpdateAllSkinnedMeshes(true, prepared);
}
