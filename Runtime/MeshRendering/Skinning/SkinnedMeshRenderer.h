#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"

class Cloth;
class GPUSkinPoseBuffer;
class JobBatcher;
class Mesh;
class VertexBuffer;
struct SkinMeshInfo;

// A renderer that deforms its mesh by bone matrices and blend-shape weights every frame and
// draws the result: the per-frame update over the list of skinned renderers skins each one into
// its own output vertex buffer (on job workers through the device's geometry jobs, or on the
// device itself), and Render draws the mesh with that buffer in place of the mesh's stream 0.
// Skinned vertices lie in the root bone's space without scale, which is also the renderer's
// world matrix while it skins with bones.
//
// Threads: main thread; the deformation runs as jobs that own their SkinMeshInfo and write
// only the mapped output, which Render and destruction wait for.
class SkinnedMeshRenderer : public Renderer
{
    RADIR_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, 137)

public:
    enum PrepareFlags
    {
        kPrepareNoOutputBuffer = 1,
        kPrepareMainMemoryOutput = 2,
        kPrepareAllowGPUSkinning = 8,
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;
    void CleanupBeforeDestroy() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void Render(int subsetIndex, const VertexChannelBinding& channels) override;
    void UpdateLocalAABB() override;
    void UpdateTransformInfo() override;

    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    void SetBones(const dynamic_array<PPtr<Transform>>& bones) { m_Bones = bones; }
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(Transform* root) { m_RootBone = root; }
    // The root bone's transform, else the renderer's rendering transform.
    Transform* GetRootBoneTransform() const;
    // Bones per vertex; 0 takes the current quality level's "blendWeights".
    void SetQuality(int bonesPerVertex) { m_Quality = bonesPerVertex; }
    int GetQuality() const { return m_Quality; }
    // Set and cleared by the cloth that simulates this renderer's vertices (the 3D physics
    // module's); a renderer with cloth is skinned in the cloth pass, not the render pass.
    void SetCloth(Cloth* cloth) { m_Cloth = cloth; }
    Cloth* GetCloth() const { return m_Cloth; }
    // Bounds in the root bone's space; empty (zero) ones take the mesh's.
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetLocalBounds() const { return m_LocalBounds; }

    // Logs "Array index (%d) is out of bounds (size=%d)" past the mesh's blend-shape channels.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    // One more than the highest channel whose weight exceeds 0.0001 (0 when none).
    int GetActiveBlendShapeCount() const;

    // A filled deformation record, or null (no mesh, no submeshes, bone indices past the bind
    // poses: "Bone influences do not match bones."). Without bone matrices the record deforms by
    // blend shapes only. The bone matrices give the root bone's space, or the space of
    // `worldToFrame` when one is given (from the bone transforms then). Bound to an Animator, the
    // matrices come from a job over its pose, after the Animator's pose fence: its handle is the
    // record's fence and the Animator's new one, and the job goes into `jobGroup` when one is
    // given (which the caller kicks before waiting on any of them). Unless kPrepareNoOutputBuffer
    // the output vertex buffer is made or re-specified for the record; IsSkinnedOnGPU then says
    // which way it is to be filled.
    SkinMeshInfo* PrepareSkin(int flags, const Matrix4x4f* worldToFrame = nullptr, JobBatcher* jobGroup = nullptr);
    // Needs the animation module and an Animator (class 95) on the renderer's game object or
    // above it; logs "Bones do not match bindpose." when the mesh's bone name hashes and bind
    // poses differ in count. The module maps the renderer's own path (or the mesh's root-bone
    // hash) to the root node and the bone hashes to skeleton nodes; the binding ends with the
    // Animator's destruction.
    bool BindToAnimator();
    void UnbindFromAnimator();
    bool IsBoundToAnimator() const { return m_Animator != nullptr; }
    const dynamic_array<uint16_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }
    int32_t GetRootBoneIndex() const { return m_RootBoneIndex; }
    const dynamic_array<uint8_t>& GetMainMemoryOutput() const { return m_MainMemoryOutput; }
    bool IsSkinnedOnGPU() const { return m_SkinOnGPU; }
    VertexBuffer* GetOutputVertexBuffer() const { return m_OutputBuffer; }
    // The render pass's two ways of filling the output buffer of a prepared record (which they
    // take over): bone matrices to the pose buffer and a device skinning job (`flushDevice` runs
    // the device's queued jobs), or a CPU job scheduled through the device's geometry jobs.
    void SkinOnDevice(SkinMeshInfo* info, bool flushDevice);
    void ScheduleSkinningJob(SkinMeshInfo* info);
    // Waits for the geometry job that writes the output buffer, if one is outstanding.
    void WaitForSkinningJob();

    static List<SkinnedMeshRenderer>& GetSkinnedRenderers();
    // The cloth pass of UpdateAllSkinnedMeshes: the renderers with cloth skinned into main memory
    // and handed to their cloths; those to upload are appended to `upload`.
    static void SkinForCloth(dynamic_array<SkinnedMeshRenderer*>& upload);
    // Each renderer's main-memory vertices (as its cloth left them) into its output buffer, and
    // its local bounds from its cloth's bounds in the root's space.
    static void UploadClothResults(const dynamic_array<SkinnedMeshRenderer*>& renderers);
    // The vertices of the cloth pass to the renderer's cloth, after their job is done.
    void HandSkinToCloth();

private:
    bool PrepareOutputBuffer(const SkinMeshInfo& info, bool onGPU);
    bool CanSkinOnGPU(const Mesh& mesh, int flags, int activeBlendShapes);
    void ComputeBoneMatrices(const Mesh& mesh, SkinMeshInfo& info, const Matrix4x4f* worldToFrame) const;
    bool ScheduleAnimatedPose(Mesh& mesh, SkinMeshInfo& info, JobBatcher* jobGroup);
    static void AnimatorEvent(void* userData, Object* animator, int eventType);
    void ReleaseDeviceResources();

    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    dynamic_array<float> m_BlendShapeWeights;
    int32_t m_Quality = 0;
    AABB m_LocalBounds = AABB::zero;
    // The bound Animator (a component of class 95, which this library cannot name), the skeleton
    // node of every bone and of the renderer's own transform.
    Radir::Component* m_Animator = nullptr;
    dynamic_array<uint16_t> m_SkeletonIndices;
    int32_t m_RootBoneIndex = 0;
    Cloth* m_Cloth = nullptr;
    int32_t m_NormalOffset = -1; // in stream 0, -1 without float normals
    dynamic_array<uint8_t> m_MainMemoryOutput;
    // The device side: the skinned vertices (stream 0's layout), the geometry job writing them
    // (0 when none is outstanding), the bone matrices for skinning on the device. m_OutputReady
    // says the buffer holds this frame's skin and m_InRootSpace that it lies in the root's space
    // (skinned by bones, or scaled for cloth).
    VertexBuffer* m_OutputBuffer = nullptr;
    uint32_t m_SkinningJob = 0;
    GPUSkinPoseBuffer* m_PoseBuffer = nullptr;
    bool m_SkinOnGPU = false;
    bool m_OutputReady = false;
    bool m_InRootSpace = false;
    ListNode<SkinnedMeshRenderer> m_SkinnedNode {this};
};

// After the base renderer's fields, in this order; a missing field keeps its value.
template<class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_Quality, "m_Quality");
    AABBTransferProxy bounds {m_LocalBounds};
    transfer.Transfer(bounds, "m_LocalBounds");
}

// Prepares every listed renderer of the pass (the render pass takes those without cloth, the
// cloth pass those with) and deforms it: in the render pass into its output buffer, through the
// device's geometry jobs or on the device; in the cloth pass into main memory, waited for and
// handed to the cloth. The prepared renderers are added to `prepared`.
void UpdateAllSkinnedMeshes(bool renderPass, dynamic_array<SkinnedMeshRenderer*>& prepared);
// The player loop's skinning step: the render pass of UpdateAllSkinnedMeshes.
void UpdateSkinnedMeshes();
