#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"

class Mesh;
struct SkinMeshInfo;

// A renderer that deforms its mesh by bone matrices and blend-shape weights every frame; its
// skinning is reached through the per-frame update over the list of skinned renderers.
// The deformed vertices go to a main-memory output; drawing them from a device buffer and
// skinning on the device are not part of this build.
//
// Threads: main thread; the deformation runs as jobs that own their SkinMeshInfo.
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
    void Render(int, const VertexChannelBinding&) override { }
    void UpdateLocalAABB() override;

    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    void SetBones(const dynamic_array<PPtr<Transform>>& bones) { m_Bones = bones; }
    void SetRootBone(Transform* root) { m_RootBone = root; }
    // The root bone's transform, else the renderer's rendering transform.
    Transform* GetRootBoneTransform() const;
    // Bones per vertex; 0 takes the current quality level's "blendWeights".
    void SetQuality(int bonesPerVertex) { m_Quality = bonesPerVertex; }

    // Logs "Array index (%d) is out of bounds (size=%d)" past the mesh's blend-shape channels.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    // One more than the highest channel whose weight exceeds 0.0001 (0 when none).
    int GetActiveBlendShapeCount() const;

    // A filled deformation record, or null (no mesh, no submeshes, bone indices past the bind
    // poses: "Bone influences do not match bones."). Without bone matrices the record deforms by
    // blend shapes only. The bone matrices give the root bone's space, or the space of
    // `worldToFrame` when one is given.
    SkinMeshInfo* PrepareSkin(int flags, const Matrix4x4f* worldToFrame = nullptr);
    // Needs the animation module and an Animator above the renderer; logs "Bones do not match
    // bindpose." when the mesh's bone name hashes and bind poses differ in count.
    bool BindToAnimator();
    void UnbindFromAnimator() { m_AnimatorBound = false; }
    const dynamic_array<uint8_t>& GetMainMemoryOutput() const { return m_MainMemoryOutput; }

    static List<SkinnedMeshRenderer>& GetSkinnedRenderers();

private:
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    dynamic_array<float> m_BlendShapeWeights;
    int m_Quality = 0;
    bool m_AnimatorBound = false;
    dynamic_array<uint8_t> m_MainMemoryOutput;
    ListNode<SkinnedMeshRenderer> m_SkinnedNode {this};
};

// Prepares every listed renderer and deforms it on the job system (the render pass takes those
// without cloth; none has cloth here), waiting for the jobs; the prepared renderers are added to
// `prepared`.
void UpdateAllSkinnedMeshes(bool renderPass, dynamic_array<SkinnedMeshRenderer*>& prepared);
// The player loop's skinning step: the render pass of UpdateAllSkinnedMeshes.
void UpdateSkinnedMeshesForFrame();
