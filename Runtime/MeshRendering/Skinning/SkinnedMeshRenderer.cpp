/*
 * Skins the meshes of the listed renderers, on the device or in worker jobs, and draws the result.
 * UpdateAllSkinnedMeshes has PrepareSkin build a SkinMeshInfo per renderer, with bone matrices
 * from transforms or from an Animator's pose job. The record then goes to SkinOnDevice, to
 * ScheduleSkinningJob or, for cloth, to a job whose main-memory output HandSkinToCloth passes to
 * physics. m_OutputReady tells Render whether m_OutputBuffer holds the current skin, and
 * m_SkinningJob has to be waited for before that buffer is drawn, rewritten or deleted.
 */
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"

#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Jobs/JobBatcher.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GPUSkinPoseBuffer.h"
#include "Runtime/Device/GfxBuffer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/MeshRendering/DrawMeshSubMesh.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/AnimatedPoseSkinning.h"
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IAnimation.h"
#include "Runtime/Player/Modules/IPhysics.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <optional>

RADIR_IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer)
RADIR_IMPLEMENT_RUN_TRANSFER(SkinnedMeshRenderer)

namespace
{
// The same threshold as the deformation's epsilon, so a weight that is left out here would not
// have moved a vertex there either.
constexpr float kActiveBlendShapeWeight = 0.0001f;

int QualityBlendWeights()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings, four bones per vertex are used.
    return quality != nullptr ? quality->GetCurrent().blendWeights : 4;
}

// A float channel of stream 0 with at least `dimension` components: its offset, else -1.
int Stream0FloatChannelOffset(const VertexData& data, int channel, int dimension)
{
    // Callers must test for a result of at least 0, not for a non-zero one, since 0 is a valid
    // offset.
    const ChannelInfo& info = data.GetChannel(channel);
    if (!data.HasChannel(channel) || info.stream != 0 || info.format != kVertexFormatFloat
        || info.dimension < dimension)
        return -1;
    return info.offset;
}

constexpr uint32_t kSkinnedChannels
    = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);

// Whether stream 0 holds float positions, then normals and tangents when present, packed: the
// skinning routines (and the device's) write such a vertex whole, so an output buffer of that
// stream holds nothing else to fill.
bool IsPackedSkinStream(const VertexData& data)
{
    const StreamInfo& stream = data.GetStream(0);
    if ((stream.channelMask & ~kSkinnedChannels) != 0 || (stream.channelMask & 1u) == 0)
        return false;
    const int dimensions[3][2] = {{kShaderChannelVertex, 3}, {kShaderChannelNormal, 3}, {kShaderChannelTangent, 4}};
    // The expected offset is a running sum: position at 0, normal at 12, tangent at 24, and a
    // stride of 40 at the end. An absent channel takes no room, so without tangents the stride has
    // to be 24.
    uint32_t offset = 0;
    for (const auto& [channel, dimension] : dimensions)
    {
        if ((stream.channelMask & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        if (info.stream != 0 || info.format != kVertexFormatFloat || info.dimension != dimension
            || info.offset != offset)
            return false;
        offset += 4u * uint32_t(dimension);
    }
    return stream.stride == offset;
}

// The Animator class lives above this library. It derives from Component through single
// inheritance only, so a component of its class id is the Animator at the same address.
Animator& AsAnimator(Radir::Component& component)
{
    return *reinterpret_cast<Animator*>(&component);
}

void RunAnimatedPoseSkinning(void* userData)
{
    auto* data = static_cast<AnimatedPoseSkinningJobData*>(userData);
    // The callback takes over `data`, including its memory and its mesh data reference, so nothing
    // may use it after the call. The fallback below has to release both itself.
    if (AnimatedPoseSkinningCallback callback = GetAnimatedPoseSkinningCallback())
    {
        callback(data);
        return;
    }
    // The module went away after scheduling: the job's duties without a pose.
    for (int32_t i = 0; i < data->boneCount; ++i)
        data->outputMatrices[i].SetIdentity();
    if (data->sharedMesh != nullptr)
        data->sharedMesh->Release(kMemVertexData);
    FreeLabeled(data, kMemTempJobAlloc);
}

bool IsEmptyBounds(const AABB& bounds)
{
    // A box with zero centre and zero extent stands for no bounds of its own; UpdateLocalAABB then
    // takes the mesh's.
    return bounds.m_Center == Vector3f(0, 0, 0) && bounds.m_Extent == Vector3f(0, 0, 0);
}
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode)
    , m_Bones(label)
    , m_BlendShapeWeights(label)
    , m_SkeletonIndices(label)
    , m_MainMemoryOutput(label)
{
    // Being in this list is what makes UpdateAllSkinnedMeshes process the renderer, from here
    // until CleanupBeforeDestroy or the destructor takes it out.
    GetSkinnedRenderers().push_back(m_SkinnedNode);
}

// Repeats the steps of CleanupBeforeDestroy for an object destroyed without it. After that call a
// second pass finds no Animator, no running job and no buffers, because each step clears what it
// released.
SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    UnbindFromAnimator();
    m_SkinnedNode.RemoveFromList();
    ReleaseDeviceResources();
}

void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    UnbindFromAnimator();
    m_SkinnedNode.RemoveFromList();
    ReleaseDeviceResources();
    Super::CleanupBeforeDestroy();
}

void SkinnedMeshRenderer::ReleaseDeviceResources()
{
    // A job still writing into the output buffer finishes before the buffer goes.
    WaitForSkinningJob();
    if (GfxDevice* device = GetGfxDeviceNoCheck())
    {
        if (m_OutputBuffer != nullptr)
            device->DeleteBuffer(m_OutputBuffer);
        device->DeleteGPUSkinPoseBuffer(m_PoseBuffer);
    }
    // Cleared even without a device, as the pointers mean nothing once it is gone. PrepareSkin
    // creates new buffers when they are needed again.
    m_OutputBuffer = nullptr;
    m_PoseBuffer = nullptr;
    m_OutputReady = false;
}

// A handle of 0 means that no job is pending. It is reset after the wait, so calling this before
// each use of the output buffer costs next to nothing.
void SkinnedMeshRenderer::WaitForSkinningJob()
{
    if (m_SkinningJob == 0)
        return;
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->WaitGeometryJob(m_SkinningJob);
    m_SkinningJob = 0;
}

List<SkinnedMeshRenderer>& SkinnedMeshRenderer::GetSkinnedRenderers()
{
    // Local to the function so that the list is constructed on first use, before the first
    // renderer adds itself to it.
    static List<SkinnedMeshRenderer> renderers;
    return renderers;
}

void SkinnedMeshRenderer::UpdateLocalAABB()
{
    const Mesh* mesh = GetMesh();
    if (!IsEmptyBounds(m_LocalBounds))
        m_LocalAABB = m_LocalBounds;
    else
        m_LocalAABB = mesh != nullptr ? mesh->GetLocalAABB() : AABB();
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_LocalBounds = bounds;
    // The box is not copied to m_LocalAABB here; for a renderer in root space, UpdateTransformInfo
    // does that when it finds the bounds dirty.
    MarkBoundsDirty();
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    // PrepareSkin sets this when bones or cloth put the vertices into the root bone's space
    // without scale. The scale is then already in the vertices, so the world matrix must be the
    // root's without scale, or it would be applied twice.
    if (!m_InRootSpace)
    {
        Super::UpdateTransformInfo();
        return;
    }
    // The bones may move without this renderer's own transform: the root's matrix is taken
    // every time.
    const Transform* root = GetRootBoneTransform();
    if (root != nullptr)
        m_WorldMatrix = root->GetLocalToWorldMatrixNoScale();
    else
        m_WorldMatrix.SetIdentity();
    m_TransformType = 0;
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelBinding& channels)
{
    Mesh* mesh = GetMesh();
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (mesh == nullptr || device == nullptr)
        return;
    // The job may still be writing the buffer that is about to be drawn.
    WaitForSkinningJob();
    // The mesh's own buffers are fetched first. Only stream 0, which holds the skinned channels,
    // is swapped for the output buffer; the indices and the other streams stay the mesh's.
    MeshBuffers buffers;
    if (!mesh->GetDrawBuffers(buffers, channels.channelMask) || buffers.indexBuffer == nullptr)
        return;
    // Without this frame's skin the mesh is drawn as it is stored.
    if (m_OutputReady && m_OutputBuffer != nullptr && buffers.streamCount > 0)
        buffers.streams[0].buffer = m_OutputBuffer;
    if (m_CustomProperties != nullptr)
        device->SetShaderPropertiesCopied(*m_CustomProperties);
    DrawMeshBuffers(buffers, *mesh, channels, subsetIndex);
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

// A binding maps the old mesh's bone names to skeleton nodes, so it cannot outlive a change of
// mesh. PrepareSkin binds again when the renderer has no bones of its own.
void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UnbindFromAnimator();
    MarkBoundsDirty();
}

// Without a root bone the renderer's own transform defines the space that the skinned vertices are
// in.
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
    // The array grows on the first write to one entry per channel, with 0 for the others. It is
    // not shortened here when the mesh changes, so GetActiveBlendShapeCount takes the smaller of
    // the two sizes.
    if (m_BlendShapeWeights.size() < size_t(count))
        m_BlendShapeWeights.resize_initialized(size_t(count), 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    // An index that was never set, or is out of range, reads as 0 without an error, unlike in the
    // setter.
    return index >= 0 && size_t(index) < m_BlendShapeWeights.size() ? m_BlendShapeWeights[size_t(index)] : 0.0f;
}

// The result is the last active index plus one, not the number of active channels: weights 0, 30,
// 0 give 2. PrepareSkin can thus copy a plain prefix of the weights, and each weight keeps its
// channel's index.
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

// Finds an Animator on this object or a parent and maps the mesh's bone names to its skeleton
// nodes. m_Animator is set only after every step has succeeded, so a failure leaves the renderer
// unbound.
bool SkinnedMeshRenderer::BindToAnimator()
{
    UnbindFromAnimator();
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return false;
    const dynamic_array<uint32_t>& hashes = mesh->GetBoneNameHashes();
    // The mapped indices are used side by side with the bind poses, so there has to be exactly one
    // name hash for each pose.
    if (hashes.size() != mesh->GetSharedMeshData().m_BindPose.size())
    {
        RADIR_LOG_ERROR_OBJECT("Bones do not match bindpose.", mesh->GetInstanceID());
        return false;
    }
    IAnimation* animation = GetIAnimation();
    Radir::GameObject* gameObject = GetGameObjectPtr();
    if (animation == nullptr || gameObject == nullptr)
        return false;
    Radir::Component* animator = FindComponentInParentsExactClassID(*gameObject, kAnimatorClassID);
    if (animator == nullptr)
        return false;
    // Stays 0 when the Animator sits on the renderer's own object.
    int32_t rootIndex = 0;
    if (animator->GetGameObjectPtr() != gameObject)
    {
        // With the Animator higher up, the root node is looked up by hash: the mesh's stored one
        // or, when that is 0, the CRC32 of this object's path relative to the Animator.
        uint32_t rootHash = mesh->GetRootBoneNameHash();
        const Transform* own = gameObject->GetTransform();
        if (rootHash == 0 && own != nullptr)
        {
            const CoreString path = CalculateTransformPath(*own, animator->GetGameObject().GetTransform());
            rootHash = CRCDone(UpdateCRC32(CRCBegin(), path.c_str(), path.size()));
        }
        uint16_t rootNode = 0;
        if (!animation->MapSkinnedBones(AsAnimator(*animator), &rootHash, 1, &rootNode))
            return false;
        rootIndex = rootNode;
    }
    // Sized before the call because MapSkinnedBones writes the indices through the raw pointer. A
    // failed mapping empties the array again.
    m_SkeletonIndices.resize_initialized(hashes.size(), 0);
    if (!animation->MapSkinnedBones(AsAnimator(*animator), hashes.data(), int(hashes.size()), m_SkeletonIndices.data()))
    {
        m_SkeletonIndices.clear_dealloc();
        return false;
    }
    m_Animator = animator;
    m_RootBoneIndex = rootIndex;
    // Without this event m_Animator would dangle once the Animator is destroyed. It is registered
    // last, so each registration belongs to a complete binding, and UnbindFromAnimator removes it
    // with the same function and user data.
    animator->AddEvent(&SkinnedMeshRenderer::AnimatorEvent, this);
    return true;
}

void SkinnedMeshRenderer::UnbindFromAnimator()
{
    if (m_Animator != nullptr)
        m_Animator->RemoveEvent(&SkinnedMeshRenderer::AnimatorEvent, this);
    m_Animator = nullptr;
    m_SkeletonIndices.clear_dealloc();
    m_RootBoneIndex = 0;
}

void SkinnedMeshRenderer::AnimatorEvent(void* userData, Object* /*animator*/, int eventType)
{
    if (eventType == kObjectEventWillDestroy)
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindFromAnimator();
}

// The root's world-to-local matrix without scale (or the caller's frame) x each bone's
// local-to-world (identity for a missing one) x its bind pose.
void SkinnedMeshRenderer::ComputeBoneMatrices(
    const Mesh& mesh, SkinMeshInfo& info, const Matrix4x4f* worldToFrame) const
{
    // A frame given by the caller replaces the root's. With neither a frame nor a root transform,
    // the matrices lead to world space.
    const Transform* root = GetRootBoneTransform();
    const Matrix4x4f rootFromWorld = worldToFrame != nullptr ? *worldToFrame
        : root != nullptr                                    ? root->GetWorldToLocalMatrixNoScale()
                                                             : Matrix4x4f().SetIdentity();
    const dynamic_array<Matrix4x4f>& poses = mesh.GetSharedMeshData().m_BindPose;
    for (int i = 0; i < info.boneCount; ++i)
    {
        // m_Bones can be shorter than the bind poses or have empty entries; both cases count as a
        // missing bone.
        const Transform* bone = size_t(i) < m_Bones.size() ? static_cast<Transform*>(m_Bones[size_t(i)]) : nullptr;
        Matrix4x4f boneToWorld;
        if (bone != nullptr)
            boneToWorld = bone->GetLocalToWorldMatrix();
        else
            boneToWorld.SetIdentity();
        Matrix4x4f rootFromBone;
        MultiplyMatrices4x4(rootFromWorld, boneToWorld, rootFromBone);
        // The product reads right to left: mesh to bone, bone to world, world to root. With
        // unrotated transforms, a bone at height 2, a root at height 1 and a bind pose that moves
        // down by 1 give 2 - 1 - 1 = 0, so the vertices stay where they were modelled.
        MultiplyMatrices4x4(rootFromBone, poses[size_t(i)], info.boneMatrices[i]);
    }
}

// The bone matrices from the bound Animator's pose, on a worker after the Animator's pose fence;
// false when the module is gone or the binding no longer fits the mesh.
bool SkinnedMeshRenderer::ScheduleAnimatedPose(Mesh& mesh, SkinMeshInfo& info, JobBatcher* jobGroup)
{
    IAnimation* animation = GetIAnimation();
    // On false nothing has been scheduled or allocated, and PrepareSkin fills the matrices itself.
    // The size test catches a binding made for another number of bind poses.
    if (animation == nullptr || GetAnimatedPoseSkinningCallback() == nullptr
        || m_SkeletonIndices.size() != size_t(info.boneCount))
        return false;
    auto* data = static_cast<AnimatedPoseSkinningJobData*>(
        RADIR_MALLOC(kMemTempJobAlloc, sizeof(AnimatedPoseSkinningJobData)));
    if (data == nullptr)
        return false;
    *data = AnimatedPoseSkinningJobData {&AsAnimator(*m_Animator), m_SkeletonIndices.data(), m_RootBoneIndex,
        info.boneCount, mesh.AcquireSharedMeshData(), 0, info.boneMatrices};
    if (GetJobQueue() == nullptr)
    {
        // No workers (tools, some tests): the matrices are made here.
        RunAnimatedPoseSkinning(data);
        return true;
    }
    // The pose has to be complete before it is read, so its fence becomes this job's dependency.
    // info.fence in turn marks the matrices as ready, and the deformation, SkinOnDevice and
    // Release wait for it.
    JobWaitHandle* poseFence = animation->GetAnimatedPoseFence(AsAnimator(*m_Animator));
    const JobWaitHandle after = poseFence != nullptr ? *poseFence : JobWaitHandle();
    // A job added to the group starts with the group's Kick, so nothing may wait for info.fence
    // before UpdateAllSkinnedMeshes has kicked it.
    if (jobGroup != nullptr)
        jobGroup->AddJob(info.fence, &RunAnimatedPoseSkinning, data, &after);
    else
        ScheduleJobAfter(info.fence, &RunAnimatedPoseSkinning, data, after);
    // The Animator's next pose write waits for this read of its pose.
    if (poseFence != nullptr)
        *poseFence = info.fence;
    return true;
}

bool SkinnedMeshRenderer::CanSkinOnGPU(const Mesh& mesh, int flags, int activeBlendShapes)
{
    // Blend shapes are applied on the CPU only; the device programs take packed streams.
    if ((flags & kPrepareAllowGPUSkinning) == 0 || activeBlendShapes > 0 || m_Cloth != nullptr)
        return false;
    // Any condition that does not hold sends the renderer to the CPU path: the player setting, a
    // device, transform feedback support and a packed stream 0.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (settings == nullptr || !settings->gpuSkinning || device == nullptr
        || !GetGraphicsCaps().supportsTransformFeedback || !IsPackedSkinStream(mesh.GetSharedMeshData().m_VertexData))
        return false;
    // Created the first time the device path is chosen and kept until ReleaseDeviceResources. If
    // the device gives none, the CPU path is used.
    if (m_PoseBuffer == nullptr)
        m_PoseBuffer = device->CreateGPUSkinPoseBuffer();
    return m_PoseBuffer != nullptr;
}

// Builds the record for one deformation and hands it to the caller, who must schedule or release
// it; null means there is nothing to skin. The order matters: whether bones apply decides the size
// of the block, the matrices go into that block, and the output buffer is sized from the record's
// stride and vertex count.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkin(int flags, const Matrix4x4f* worldToFrame, JobBatcher* jobGroup)
{
    // Callers that only read the record (particle shapes) leave the state the draw relies on.
    const bool forOutput = (flags & kPrepareNoOutputBuffer) == 0;
    if (forOutput)
    {
        // Cleared before the early returns, so that a renderer that cannot be skinned is drawn
        // from the mesh's stored vertices and not from an older skin.
        m_OutputReady = false;
        m_SkinOnGPU = false;
    }
    bool onGPU = false;
    Mesh* mesh = GetMesh();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;
    int bindPoses = int(mesh->GetSharedMeshData().m_BindPose.size());
    const int activeBlendShapes = GetActiveBlendShapeCount();
    const uint32_t vertexCount = mesh->GetVertexCount();
    bool skinning = false;
    if (bindPoses >= 1)
    {
        // The skinning routines index the matrix array without a check, so an influence that
        // points past the bind poses has to be stopped here.
        if (!mesh->CheckBoneIndices(bindPoses))
        {
            RADIR_LOG_ERROR_OBJECT("Bone influences do not match bones.", GetInstanceID());
            return nullptr;
        }
        // Bones set on the renderer come first, then an existing binding; a new binding is tried
        // only when there is neither.
        const bool matrices = !m_Bones.empty() || m_Animator != nullptr || BindToAnimator();
        // A skin shorter than the vertices would be read past its end by the deformation.
        const dynamic_array<BoneInfluence>& skin = mesh->GetSharedMeshData().m_Skin;
        skinning = !skin.empty() && skin.size() >= vertexCount && matrices;
        onGPU = skinning && CanSkinOnGPU(*mesh, flags, activeBlendShapes);
    }
    // A mesh with bind poses but no usable skin or matrices goes on as an unskinned one, so its
    // blend shapes still apply.
    if (!skinning)
        bindPoses = 0;
    if (forOutput)
        m_InRootSpace = skinning || m_Cloth != nullptr;

    const VertexData& vertices = mesh->GetSharedMeshData().m_VertexData;
    SkinMeshInfo* info = SkinMeshInfo::Allocate(bindPoses, activeBlendShapes);
    info->boneCount = bindPoses;
    info->blendShapeCount = activeBlendShapes;
    info->vertexCount = int32_t(vertexCount);
    if (skinning)
    {
        // An m_Quality of 0 leaves the number of bones per vertex to the quality settings.
        info->bonesPerVertex = m_Quality != 0 ? m_Quality : QualityBlendWeights();
        info->boneInfluences = mesh->GetSkin(info->bonesPerVertex);
        if (info->boneInfluences == nullptr)
        {
            // The pose job has not been scheduled and no mesh data is held yet, so Release has
            // just the block to free.
            SkinMeshInfo::Release(info);
            return nullptr;
        }
        // A caller's own frame takes the bone transforms: the pose job gives the root's space.
        const bool fromPose = m_Bones.empty() && m_Animator != nullptr && worldToFrame == nullptr;
        // Either way boneMatrices gets filled: by the pose job once info->fence completes, or here
        // at once.
        if (!fromPose || !ScheduleAnimatedPose(*mesh, *info, jobGroup))
            ComputeBoneMatrices(*mesh, *info, worldToFrame);
    }
    else if (m_Cloth != nullptr)
    {
        // The cloth simulates in the root's space without scale: the scale goes into the vertices.
        const Transform* root = GetRootBoneTransform();
        info->boneMatrices[0] = root != nullptr ? Matrix4x4f(root->GetWorldScale()) : Matrix4x4f().SetIdentity();
    }
    else
    {
        // The block always has room for one matrix; without bones there is none to apply (a
        // zero matrix would flatten every vertex).
        info->boneMatrices = nullptr;
    }
    if (activeBlendShapes > 0)
    {
        // The weights are copied into the block, so a later SetBlendShapeWeight does not change
        // what a running job reads.
        std::copy(
            m_BlendShapeWeights.begin(), m_BlendShapeWeights.begin() + activeBlendShapes, info->blendShapeWeights);
        info->blendShapes = &mesh->GetBlendShapes();
    }

    // The record keeps the geometry it reads alive until the job is done.
    SharedMeshData* shared = mesh->AcquireSharedMeshData();
    info->heldObject = shared;
    const StreamInfo& stream = shared->m_VertexData.GetStream(0);
    info->source = shared->m_VertexData.GetData() != nullptr ? shared->m_VertexData.GetData() + stream.offset : nullptr;
    info->sourceStride = info->destinationStride = stream.stride;
    // Comes after source, stride and vertex count are set, because the output buffer's size and
    // the checks on the stream depend on them.
    if (forOutput && !PrepareOutputBuffer(*info, onGPU))
    {
        // No device buffer to skin into: the result goes to main memory only.
        onGPU = false;
        flags |= kPrepareMainMemoryOutput;
    }
    if (forOutput)
    {
        m_SkinOnGPU = onGPU;
        // Kept for HandSkinToCloth, with -1 for no normals. The record below clamps its own offset
        // to 0 and relies on hasNormals instead.
        m_NormalOffset = Stream0FloatChannelOffset(vertices, kShaderChannelNormal, 3);
    }
    // Only the CPU routines read these offsets and flags; the device path passes a channel mask in
    // SkinOnDevice.
    if (!onGPU)
    {
        info->normalOffset = std::max(Stream0FloatChannelOffset(vertices, kShaderChannelNormal, 3), 0);
        info->tangentOffset = std::max(Stream0FloatChannelOffset(vertices, kShaderChannelTangent, 4), 0);
        info->hasNormals = Stream0FloatChannelOffset(vertices, kShaderChannelNormal, 3) >= 0;
        info->hasTangents = Stream0FloatChannelOffset(vertices, kShaderChannelTangent, 4) >= 0;
    }
    // With no vertex data to read, a count of 0 leaves the deformation nothing to process.
    if (info->source == nullptr)
        info->vertexCount = 0;
    if ((flags & kPrepareMainMemoryOutput) != 0)
    {
        // 100 vertices with a stride of 40 take 4000 bytes. The destination set below also makes
        // ScheduleSkinningJob run the record at once, into this array instead of the device
        // buffer.
        m_MainMemoryOutput.resize_initialized(size_t(stream.stride) * size_t(info->vertexCount), 0);
        info->destination = m_MainMemoryOutput.data();
    }
    return info;
}

bool SkinnedMeshRenderer::PrepareOutputBuffer(const SkinMeshInfo& info, bool onGPU)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    const Mesh* mesh = GetMesh();
    // Only a stream the skinning writes whole can replace the mesh's own.
    if (device == nullptr || mesh == nullptr || info.source == nullptr || info.vertexCount == 0
        || !IsPackedSkinStream(mesh->GetSharedMeshData().m_VertexData))
        return false;
    if (m_OutputBuffer == nullptr)
        m_OutputBuffer = device->CreateVertexBuffer();
    if (m_OutputBuffer == nullptr)
        return false;
    const int usage = onGPU ? kGfxBufferUsageDeviceWrite : kGfxBufferUsageDynamic;
    // Widened to 64 bits before the multiplication, so that a large mesh does not overflow an int.
    const int64_t size = int64_t(info.destinationStride) * info.vertexCount;
    // Storage is set up again only when the usage or the size changes: 1000 vertices of 40 bytes
    // keep the same 40000-byte buffer from one skin to the next, until the renderer moves between
    // CPU and device skinning.
    if (m_OutputBuffer->usage != usage || m_OutputBuffer->size != size)
        device->UpdateBuffer(m_OutputBuffer, usage, 0, size_t(size), nullptr, 0);
    return true;
}

void SkinnedMeshRenderer::SkinOnDevice(SkinMeshInfo* info, bool flushDevice)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    Mesh* mesh = GetMesh();
    MeshBuffers buffers;
    VertexBuffer* skin = nullptr;
    if (device != nullptr && mesh != nullptr && mesh->GetDrawBuffers(buffers, 0) && buffers.streamCount > 0)
        skin = mesh->GetSkinBuffer(info->bonesPerVertex);
    // When something is missing m_OutputReady keeps the false that PrepareSkin gave it, and Render
    // draws the stored mesh.
    if (skin != nullptr && m_OutputBuffer != nullptr)
    {
        // Matrices from an Animator's pose are written by a job.
        WaitForJobHandle(info->fence);
        device->UpdateSkinPoseBuffer(m_PoseBuffer, info->boneMatrices, info->boneCount);
        const uint32_t channels = mesh->GetSharedMeshData().m_VertexData.GetStream(0).channelMask & kSkinnedChannels;
        device->SkinOnGPU(buffers.streams[0], m_OutputBuffer, m_PoseBuffer, skin, info->vertexCount,
            info->bonesPerVertex, channels, flushDevice);
        GfxDeviceStats& stats = device->GetFrameStats();
        ++stats.skinnedMeshes;
        stats.skinnedVertices += info->vertexCount;
        // No job handle is involved on this path, so Render can use the buffer without a wait.
        m_OutputReady = true;
    }
    else if (device != nullptr && flushDevice)
        device->SkinOnGPU(VertexStreamSource(), nullptr, nullptr, nullptr, 0, 0, 0, true);
    // No deformation job runs on this path to free the record, so it is released here in every
    // case.
    SkinMeshInfo::Release(info);
}

void SkinnedMeshRenderer::ScheduleSkinningJob(SkinMeshInfo* info)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    // A record for main memory (no device, or a stream the output buffer cannot take) runs now.
    if (device == nullptr || m_OutputBuffer == nullptr || info->destination != nullptr)
    {
        JobWaitHandle job;
        // No dependency is given because DeformSkinnedMesh itself waits for info->fence. The job
        // also frees the record, so `info` is not used after the wait.
        ScheduleJob(job, &DeformSkinnedMeshJob, info);
        WaitForJobHandle(job);
        return;
    }
    m_SkinningJob = device->GetGeometryJobHandles().Allocate();
    GeometryJobDesc desc;
    desc.handle = m_SkinningJob;
    desc.output = &info->destinationOverride;
    // Keeps the deformation from starting before a pose job has written the bone matrices.
    desc.dependency = info->fence;
    desc.vertexBuffer = m_OutputBuffer;
    desc.vertexBytes = uint32_t(info->destinationStride) * uint32_t(info->vertexCount);
    device->ScheduleGeometryJobs(&DeformSkinnedMeshJob, &desc, 1);
    // The record may be gone already; the device's entry says whether the buffer was mapped.
    const uint32_t index = HandleAllocator::GetIndex(m_SkinningJob);
    const GeometryJobTable& jobs = device->GetGeometryJobs();
    // Set while the job may still be running, which works because Render waits for m_SkinningJob
    // before it draws the buffer. If the buffer was not mapped, the stored mesh is drawn.
    m_OutputReady = index < jobs.GetEntryCount() && jobs.GetEntry(index).vertexBuffer != nullptr;
}

void SkinnedMeshRenderer::HandSkinToCloth()
{
    IPhysics* physics = GetIPhysics();
    // The output is empty when the mesh had no vertices to skin, and then there is nothing to hand
    // over.
    if (physics == nullptr || m_Cloth == nullptr || m_MainMemoryOutput.empty())
        return;
    const Mesh* mesh = GetMesh();
    const int stride = mesh != nullptr ? int(mesh->GetSharedMeshData().m_VertexData.GetStream(0).stride) : 0;
    const uint8_t* vertices = m_MainMemoryOutput.data();
    // Positions start at byte 0 of each vertex and normals at m_NormalOffset, both stepping by the
    // same stride. A null pointer is passed when stream 0 has no float normals.
    physics->UpdateClothData(
        m_Cloth, vertices, m_NormalOffset >= 0 ? vertices + m_NormalOffset : nullptr, stride, false);
}

void SkinnedMeshRenderer::SkinForCloth(dynamic_array<SkinnedMeshRenderer*>& upload)
{
    // Runs the pass for renderers with cloth and appends them to `upload`, the list that
    // UploadClothResults takes.
    UpdateAllSkinnedMeshes(false, upload);
}

void SkinnedMeshRenderer::UploadClothResults(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    IPhysics* physics = GetIPhysics();
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        const dynamic_array<uint8_t>& output = renderer->m_MainMemoryOutput;
        if (output.empty())
            continue;
        renderer->WaitForSkinningJob();
        // The buffer must be exactly as large as the vertices in main memory. On a mismatch, or
        // when the write cannot begin, m_OutputReady is not set here.
        if (device != nullptr && renderer->m_OutputBuffer != nullptr
            && size_t(renderer->m_OutputBuffer->size) == output.size())
        {
            if (void* data = device->BeginBufferWrite(renderer->m_OutputBuffer, 0, output.size()))
            {
                std::memcpy(data, output.data(), output.size());
                device->EndBufferWrite(renderer->m_OutputBuffer, output.size());
                renderer->m_OutputReady = true;
            }
        }
        AABB world;
        if (physics != nullptr && renderer->m_Cloth != nullptr && physics->GetClothBounds(renderer->m_Cloth, world))
        {
            // Physics gives world-space bounds, while the renderer's local bounds are in the
            // root's space without scale, the space UpdateTransformInfo transforms back from. With
            // an unrotated root at x = 3, a world box centred at x = 5 becomes a local one centred
            // at x = 2.
            const Transform* root = renderer->GetRootBoneTransform();
            AABB local = world;
            if (root != nullptr)
                TransformAABB(world, root->GetWorldToLocalMatrixNoScale(), local);
            renderer->SetLocalBounds(local);
        }
    }
}

// One pass over the renderers in three stages: prepare each one, start the skinning, then finish
// what has to be complete on return. With renderPass set it takes the renderers without cloth,
// otherwise those with cloth, so a renderer belongs to one kind of pass. Prepared renderers are
// appended to `prepared`.
void UpdateAllSkinnedMeshes(bool renderPass, dynamic_array<SkinnedMeshRenderer*>& prepared)
{
    int flags = SkinnedMeshRenderer::kPrepareMainMemoryOutput;
    // Without a device the render pass also skins into main memory.
    if (renderPass && GetGfxDeviceNoCheck() != nullptr)
        flags = SkinnedMeshRenderer::kPrepareAllowGPUSkinning;
    // Every renderer is prepared first: the pose jobs of Animator-bound ones gather in the job
    // group, which is kicked before anything waits on them.
    List<SkinnedMeshRenderer>& renderers = SkinnedMeshRenderer::GetSkinnedRenderers();
    std::optional<JobBatcher> jobGroup;
    if (renderers.First() != renderers.End() && GetJobQueue() != nullptr)
        jobGroup.emplace(0, JobBatcher::kNoBatchLimit);
    dynamic_array<SkinMeshInfo*> infos(kMemTempAlloc);
    // The caller's list may already have entries, so infos[i] belongs to prepared[firstPrepared +
    // i].
    const size_t firstPrepared = prepared.size();
    for (ListNode<SkinnedMeshRenderer>* node = renderers.First(); node != renderers.End(); node = node->GetNext())
    {
        SkinnedMeshRenderer& renderer = *node->GetOwner();
        // Skips the renderers of the other pass: those with cloth when renderPass is true, those
        // without when it is false.
        if ((renderer.GetCloth() == nullptr) != renderPass)
            continue;
        // The output is written again: last frame's job must be done with it.
        renderer.WaitForSkinningJob();
        if (SkinMeshInfo* info = renderer.PrepareSkin(flags, nullptr, jobGroup ? &*jobGroup : nullptr))
        {
            prepared.push_back(&renderer);
            infos.push_back(info);
        }
    }
    if (jobGroup)
        jobGroup->Kick();

    dynamic_array<SkinMeshInfo*> onDevice(kMemTempAlloc);
    dynamic_array<SkinnedMeshRenderer*> onDeviceRenderers(kMemTempAlloc);
    dynamic_array<JobWaitHandle> clothJobs(kMemTempAlloc);
    // Runs after the kick, since ScheduleSkinningJob may wait for a record whose matrices come
    // from a job in the group.
    for (size_t i = 0; i < infos.size(); ++i)
    {
        SkinnedMeshRenderer& renderer = *prepared[firstPrepared + i];
        if (!renderPass)
        {
            // ScheduleJob fills the handle in place, so an empty one is added first. The waits
            // come only after the last job has been scheduled, which lets the cloth meshes skin in
            // parallel.
            clothJobs.push_back(JobWaitHandle());
            ScheduleJob(clothJobs.back(), &DeformSkinnedMeshJob, infos[i]);
        }
        else if (renderer.IsSkinnedOnGPU())
        {
            // Collected instead of run at once, because only the last device-skinned renderer
            // flushes and it is not known until the loop ends.
            onDevice.push_back(infos[i]);
            onDeviceRenderers.push_back(&renderer);
        }
        else
            renderer.ScheduleSkinningJob(infos[i]);
    }
    // With three renderers the flush argument is false, false, true, so the device is flushed once
    // for the whole group.
    for (size_t i = 0; i < onDevice.size(); ++i)
        onDeviceRenderers[i]->SkinOnDevice(onDevice[i], i + 1 == onDevice.size());
    // The cloth reads the main-memory vertices next, so their jobs have to be finished first.
    for (JobWaitHandle& job : clothJobs)
        WaitForJobHandle(job);
    for (size_t i = firstPrepared; i < prepared.size() && !renderPass; ++i)
        prepared[i]->HandSkinToCloth();
}

void UpdateSkinnedMeshes()
{
    // The list serves only the call: these renderers have no cloth and need no later upload.
    dynamic_array<SkinnedMeshRenderer*> prepared(kMemTempAlloc);
    UpdateAllSkinnedMeshes(true, prepared);
}
