/*
 * Checks skinned mesh renderers by the vertices, draws and messages they produce on a recording
 * device. PrepareSkin builds a record from mesh, bones and quality; DeformSkinnedMesh or the
 * player loop's step writes the vertices, and Render draws with the output buffer. With cloth set,
 * SkinForCloth and UploadClothResults take the place of that step. A renderer without bone
 * transforms can bind to an Animator and get its matrices from a job; the last fixture supplies
 * the module and the job's callback, and clears both in TearDown. A record from PrepareSkin has to
 * be released by its caller.
 */
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/MeshRendering/SharedMeshData.h"
#include "Runtime/MeshRendering/Skinning/AnimatedPoseSkinning.h"
#include "Runtime/MeshRendering/Skinning/SkinMeshInfo.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/MeshRendering/Tests/MeshTestSupport.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Tests/RecordingAnimationModule.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <atomic>
#include <map>

namespace
{
class SkinnedMeshRendererTest : public MeshTest
{
protected:
    // Two vertices at the origin and at (1, 0, 0), each on one bone with weight 1.
    Mesh& MakeSkinnedMesh(int bindPoses, int32_t largestBone)
    {
        Mesh& mesh = MakeMesh();
        const Vector3f positions[2] = {{0, 0, 0}, {1, 0, 0}};
        mesh.SetVertices(positions, 2);
        // Two vertices can give just a degenerate triangle. That is enough for Render to issue a
        // draw, and the tests compare vertices, not pixels.
        const uint32_t triangle[3] = {0, 1, 1};
        EXPECT_TRUE(mesh.SetTriangles(triangle, 3, 0));
        BoneInfluence skin[2];
        skin[0].weight[0] = 1.0f;
        skin[1].weight[0] = 1.0f;
        // Vertex 1 alone names largestBone, so a test can put one index on the last bind pose or
        // one past it.
        skin[1].boneIndex[0] = largestBone;
        mesh.SetSkin(skin, 2);
        std::vector<Matrix4x4f> poses(static_cast<size_t>(bindPoses), Matrix4x4f());
        for (Matrix4x4f& pose : poses)
            pose.SetIdentity();
        mesh.SetBindPoses(poses.data(), uint32_t(poses.size()));
        return mesh;
    }
    SkinnedMeshRenderer& MakeRenderer(Mesh& mesh)
    {
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(MakeGameObject("Skinned"));
        renderer.SetMesh(&mesh);
        renderer.SetQuality(1);
        return renderer;
    }
};

// Two bind poses allow the indices 0 and 1. With 1 as the largest a record of two bones comes
// back; with 2 the result is null and the message is logged once.
TEST_F(SkinnedMeshRendererTest, BoneIndicesPastTheBindPosesLeaveTheRendererUnskinned)
{
    for (int32_t largest : {1, 2})
    {
        Mesh& mesh = MakeSkinnedMesh(2, largest);
        SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        // Two empty pointers match the bind pose count, so the index is the one thing left to
        // object to.
        bones.resize_initialized(2);
        renderer.SetBones(bones);
        const int before = CountLogged("Bone influences do not match bones.");
        SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kPrepareMainMemoryOutput);
        EXPECT_EQ(info == nullptr, largest == 2) << largest;
        EXPECT_EQ(CountLogged("Bone influences do not match bones."), before + (largest == 2 ? 1 : 0));
        if (info != nullptr)
        {
            EXPECT_EQ(info->boneCount, 2);
        }
        SkinMeshInfo::Release(info);
    }
}

// Three bind poses stand against two name hashes. Unlike an index out of range, this does not cost
// the renderer its record: one comes back, with a bone count of 0.
TEST_F(SkinnedMeshRendererTest, BoneHashesThatDoNotMatchTheBindPosesLeaveOnlyBlendShapes)
{
    Mesh& mesh = MakeSkinnedMesh(3, 0);
    const uint32_t hashes[2] = {11, 12};
    mesh.SetBoneNameHashes(hashes, 2);
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kPrepareMainMemoryOutput);
    EXPECT_TRUE(Logged("Bones do not match bindpose."));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->boneCount, 0) << "no matrices: unskinned";
    SkinMeshInfo::Release(info);
}

TEST_F(SkinnedMeshRendererTest, BlendWeightsCountUpToTheLastActiveChannel)
{
    Mesh& mesh = MakeSkinnedMesh(1, 0);
    BlendShapeData shapes;
    shapes.channels.resize_initialized(3);
    mesh.SetBlendShapes(shapes);
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    renderer.SetBlendShapeWeight(5, 1.0f);
    EXPECT_TRUE(Logged("Array index (5) is out of bounds (size=3)"));
    renderer.SetBlendShapeWeight(1, 0.5f);
    // Too small to count as active, so channel 1 stays the last active one and the count is 1 + 1
    // = 2. Channel 0 is included although its weight is 0.
    renderer.SetBlendShapeWeight(2, 0.00005f);
    EXPECT_EQ(renderer.GetActiveBlendShapeCount(), 2);

    BoneInfluence skin[2];
    for (BoneInfluence& influence : skin)
        influence = {{0.6f, 0.2f, 0.2f, 0.0f}, {3, 1, 2, 0}};
    mesh.SetSkin(skin, 2);
    // The two-bone form keeps the first two influences and scales them back to a sum of 1: 0.6 /
    // 0.8 = 0.75 and 0.2 / 0.8 = 0.25. Without the scaling, the dropped 0.2 of bone 2 would pull
    // the vertex towards the origin.
    const auto* two = static_cast<const BoneInfluence2*>(mesh.GetSkin(2));
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two[1].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[1].weight[1], 0.25f);
    EXPECT_EQ(two[1].boneIndex[0], 3);
    // The one-bone form is a bare array of bone indices, its weight of 1 being implied. For three
    // bones there is no form, and the result is null.
    EXPECT_EQ(static_cast<const int32_t*>(mesh.GetSkin(1))[0], 3);
    EXPECT_EQ(mesh.GetSkin(3), nullptr);
}

// The loop's step skins into the renderer's output buffer on a worker; the draw then takes that
// buffer as stream 0, or the mesh's own when the buffer could not be mapped for the job.
TEST_F(SkinnedMeshRendererTest, TheLoopsSkinningStepFillsTheOutputBufferTheDrawTakes)
{
    Mesh& mesh = MakeSkinnedMesh(2, 1);
    Radir::GameObject& boneObject = MakeGameObject("Bone");
    boneObject.GetTransform()->SetLocalPosition(Vector3f(0, 5, 0));
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>());
    bones.push_back(PPtr<Transform>(boneObject.GetTransform()));
    ASSERT_NE(GetPlayerLoopServices().updateSkinnedMeshes, nullptr);
    VertexChannelBinding channels;
    channels.channelMask = 1;
    for (bool mapped : {true, false})
    {
        SCOPED_TRACE(mapped ? "mapped" : "not mapped");
        SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
        renderer.SetBones(bones);
        // Writes fail during the update alone. They are allowed again before the draw, so the
        // second round shows a fallback that follows from the failed update.
        Device().m_BufferWritesSucceed = mapped;
        GetPlayerLoopServices().updateSkinnedMeshes();
        Device().m_BufferWritesSucceed = true;
        ASSERT_NE(renderer.GetOutputVertexBuffer(), nullptr);
        EXPECT_FALSE(renderer.IsSkinnedOnGPU()) << "no pose buffer on this device";
        // A particle shape reading the skin between the skinning and the draw changes neither.
        SkinMeshInfo::Release(renderer.PrepareSkin(SkinnedMeshRenderer::kPrepareNoOutputBuffer));
        Device().m_Draws.clear();
        renderer.Render(0, channels);
        ASSERT_EQ(Device().m_Draws.size(), 1u);
        const RecordingGfxDevice::DrawRecord& draw = Device().m_Draws[0];
        ASSERT_FALSE(draw.streams.empty());
        EXPECT_EQ(draw.streams[0].buffer == renderer.GetOutputVertexBuffer(), mapped);
        if (mapped)
        {
            // Two positions of three floats make 2 * 12 = 24 bytes, the size the other vertex
            // comparisons here use too.
            ASSERT_EQ(draw.vertexBytes.size(), 24u);
            Vector3f moved[2];
            std::memcpy(moved, draw.vertexBytes.data(), 24);
            EXPECT_EQ(moved[0], Vector3f(0, 0, 0)) << "bone 0 has no transform: identity";
            EXPECT_EQ(moved[1], Vector3f(1, 5, 0));
        }
    }
}

// Without bones the record copies the vertices: the block's spare matrix is not applied.
TEST_F(SkinnedMeshRendererTest, WithoutBonesTheVerticesAreCopiedUnchanged)
{
    for (int bindPoses : {0, 2})
    {
        SCOPED_TRACE(bindPoses);
        Mesh& mesh = MakeSkinnedMesh(bindPoses, 0);
        SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
        // Both flags together send the result to main memory and leave the device buffer out, so
        // the bytes can be read back from the renderer.
        SkinMeshInfo* info = renderer.PrepareSkin(
            SkinnedMeshRenderer::kPrepareMainMemoryOutput | SkinnedMeshRenderer::kPrepareNoOutputBuffer);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->boneCount, 0) << "no bone transforms";
        // Cleared before the deformation because the test holds on to the record and releases it
        // itself.
        info->selfOwned = false;
        DeformSkinnedMesh(*info);
        SkinMeshInfo::Release(info);
        const dynamic_array<uint8_t>& output = renderer.GetMainMemoryOutput();
        ASSERT_EQ(output.size(), 24u);
        Vector3f copied[2];
        std::memcpy(copied, output.data(), 24);
        EXPECT_EQ(copied[1], Vector3f(1, 0, 0));
    }
}

// A cloth stand-in of the physics module: what the cloth pass hands over, and world bounds.
class ClothPhysics : public CountingPhysics
{
public:
    // Copies two positions as one block of 24 bytes, which is right only while the stride is 12;
    // the test checks the stride it got. Nothing is written back, so the vertices stay as the
    // renderer skinned them.
    void UpdateClothData(Cloth* cloth, const uint8_t* vertices, const uint8_t* normals, int stride, bool) override
    {
        EXPECT_EQ(cloth, handedTo);
        EXPECT_EQ(normals, nullptr) << "the mesh has no normals";
        received.resize(2);
        std::memcpy(received.data(), vertices, 24);
        receivedStride = stride;
    }
    bool GetClothBounds(const Cloth*, AABB& bounds) const override
    {
        bounds = AABB(Vector3f(5, 0, 0), Vector3f(1, 1, 1));
        return true;
    }
    Cloth* handedTo = nullptr;
    std::vector<Vector3f> received;
    int receivedStride = 0;
};

// A renderer with cloth is left to the cloth pass: its vertices, scaled into the root's space,
// go to the cloth, and the upload puts what the cloth left into the output buffer with the
// cloth's bounds in the root's space.
TEST_F(SkinnedMeshRendererTest, TheClothPassHandsTheSkinToTheClothAndUploadsItsResult)
{
    ClothPhysics physics;
    SetIPhysics(&physics);
    Mesh& mesh = MakeSkinnedMesh(0, 0);
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    renderer.GetGameObjectPtr()->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    renderer.GetGameObjectPtr()->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
    // The address of a local serves as the cloth's identity. It is compared and must not be read
    // through, since no Cloth lies there.
    int token = 0;
    Cloth* cloth = reinterpret_cast<Cloth*>(&token);
    physics.handedTo = cloth;
    renderer.SetCloth(cloth);

    dynamic_array<SkinnedMeshRenderer*> prepared(kMemTempAlloc);
    UpdateAllSkinnedMeshes(true, prepared);
    EXPECT_TRUE(prepared.empty()) << "the render pass leaves renderers with cloth";
    SkinnedMeshRenderer::SkinForCloth(prepared);
    ASSERT_EQ(prepared.size(), 1u);
    ASSERT_EQ(physics.received.size(), 2u);
    // The vertex (1, 0, 0) doubled. Had the root's position been applied too, x would be 3.
    EXPECT_EQ(physics.received[1], Vector3f(2, 0, 0)) << "scaled by the root";
    EXPECT_EQ(physics.receivedStride, 12);
    EXPECT_FALSE(renderer.IsSkinnedOnGPU());

    SkinnedMeshRenderer::UploadClothResults(prepared);
    ASSERT_NE(renderer.GetOutputVertexBuffer(), nullptr);
    const std::vector<uint8_t>& uploaded = Device().BufferMemory(renderer.GetOutputVertexBuffer());
    ASSERT_EQ(uploaded.size(), 24u);
    EXPECT_EQ(std::memcmp(uploaded.data(), renderer.GetMainMemoryOutput().data(), 24), 0);
    // World centre 5 less the root's position 1 gives 4, and the extent stays 1: the scale of 2 is
    // not divided out, in line with the vertices, which carry it already.
    EXPECT_EQ(renderer.GetLocalBounds().m_Center, Vector3f(4, 0, 0));
    EXPECT_EQ(renderer.GetLocalBounds().m_Extent, Vector3f(1, 1, 1));
}

// A stored skin shorter than the vertices would have the deformation read influences past its
// end: such a mesh is prepared without bones.
TEST_F(SkinnedMeshRendererTest, ASkinShorterThanTheVerticesIsNotUsed)
{
    Mesh& mesh = MakeSkinnedMesh(2, 1);
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    // Bones and bind poses agree at two, which leaves the skin's length as the reason for the
    // missing bones.
    bones.resize_initialized(2);
    renderer.SetBones(bones);
    BoneInfluence one[1];
    one[0].weight[0] = 1.0f;
    mesh.SetSkin(one, 1);
    SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kPrepareMainMemoryOutput);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->boneCount, 0);
    SkinMeshInfo::Release(info);
}

TEST_F(SkinnedMeshRendererTest, StoredFieldsFollowTheRenderersAndRoundTrip)
{
    Mesh& mesh = MakeSkinnedMesh(2, 1);
    SkinnedMeshRenderer& source = MakeRenderer(mesh);
    Radir::GameObject& bone = MakeGameObject("Bone");
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    bones.push_back(PPtr<Transform>(bone.GetTransform()));
    // An empty bone must keep its place and come back with instance ID 0, or later bones would
    // shift.
    bones.push_back(PPtr<Transform>());
    source.SetBones(bones);
    source.SetRootBone(bone.GetTransform());
    source.SetQuality(2);
    BlendShapeData shapes;
    shapes.channels.resize_initialized(2);
    mesh.SetBlendShapes(shapes);
    source.SetBlendShapeWeight(1, 40.0f);
    source.SetLocalBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));

    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0, &source, int32_t(sizeof(SkinnedMeshRenderer)));
    source.RunTransfer(build);
    std::vector<std::string> fields;
    for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).FirstChild(); !child.IsNull(); child = child.NextSibling())
        fields.push_back(std::string(child.Type()) + " " + child.Name());
    ASSERT_GE(fields.size(), 6u);
    // The renderer's own fields are the last six. Their types, names and order are compared as a
    // whole, so a moved or renamed field fails here.
    const std::vector<std::string> own(fields.end() - 6, fields.end());
    EXPECT_EQ(own,
        (std::vector<std::string> {"PPtr<Mesh> m_Mesh", "vector m_Bones", "PPtr<Transform> m_RootBone",
            "vector m_BlendShapeWeights", "int m_Quality", "AABB m_LocalBounds"}));
    EXPECT_EQ(fields[fields.size() - 7], "SInt16 m_SortingOrder") << "after the renderer's own fields";

    SkinnedMeshRenderer& target = MakeRenderer(mesh);
    // Emptied so that the mesh seen after reading can come from the bytes alone. The quality
    // differs likewise, 1 in the fresh target against 2 in the source.
    target.SetMesh(nullptr);
    ReadObjectBytes(target, WriteObjectBytes(source));
    EXPECT_EQ(target.GetMesh(), &mesh);
    ASSERT_EQ(target.GetBones().size(), 2u);
    EXPECT_EQ(target.GetBones()[0].GetInstanceID(), bone.GetTransform()->GetInstanceID());
    EXPECT_EQ(target.GetBones()[1].GetInstanceID(), 0);
    EXPECT_EQ(target.GetRootBoneTransform(), bone.GetTransform());
    EXPECT_EQ(target.GetQuality(), 2);
    EXPECT_EQ(target.GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(target.GetBlendShapeWeight(1), 40.0f);
    EXPECT_EQ(target.GetLocalBounds().m_Center, Vector3f(1, 2, 3));
    EXPECT_EQ(target.GetLocalBounds().m_Extent, Vector3f(4, 5, 6));
}

// The animation module's side of a binding: a skeleton of named path hashes, the calls made of it
// and the Animator's pose fence.
class SkeletonModule : public RecordingAnimationModule
{
public:
    // Looks up the hashes in turn and stops at the first unknown one. Indices written before that
    // stay in the output, so on false the caller must not use them. The call is noted before the
    // lookup and so counts even when it fails.
    bool MapSkinnedBones(Animator& animator, const uint32_t* hashes, int count, uint16_t* indices) override
    {
        calls.push_back({&animator, std::vector<uint32_t>(hashes, hashes + count)});
        for (int i = 0; i < count; ++i)
        {
            const auto node = skeleton.find(hashes[i]);
            if (node == skeleton.end())
                return false;
            indices[i] = node->second;
        }
        return true;
    }
    JobWaitHandle* GetAnimatedPoseFence(Animator&) override { return &poseFence; }

    std::map<uint32_t, uint16_t> skeleton;
    std::vector<std::pair<Animator*, std::vector<uint32_t>>> calls;
    JobWaitHandle poseFence;
};

// Hashes the characters without the terminating zero, giving the keys under which the skeleton
// lists its paths.
uint32_t PathHash(const char* path)
{
    return CRCDone(UpdateCRC32(CRCBegin(), path, std::strlen(path)));
}

// Atomic because the pose callback may run on a worker thread while a test reads the count on its
// own.
std::atomic<int> s_PoseJobs {0};

// A pose in which skeleton node n sits at (0, n, 0) and the root node at (root, 0, 0): bone i's
// matrix moves by (-root, node, 0). It does what the module's job must: release and free.
void TranslateBySkeletonNode(AnimatedPoseSkinningJobData* data)
{
    for (int32_t i = 0; i < data->boneCount; ++i)
    {
        // With root node 2 and bone 0 on node 4 the matrix moves by (-2, 4, 0), so both the root
        // index and the node index can be read from a skinned vertex.
        data->outputMatrices[i].SetTranslate(Vector3f(-float(data->rootNodeIndex), float(data->boneToSkeleton[i]), 0));
    }
    EXPECT_NE(data->sharedMesh, nullptr) << "the bind poses travel with the job";
    // The job holds a reference of its own to the mesh data. It has to be given up before data is
    // freed, since the pointer to it lies in data.
    if (data->sharedMesh != nullptr)
        data->sharedMesh->Release(kMemVertexData);
    FreeLabeled(data, kMemTempJobAlloc);
    ++s_PoseJobs;
}

class SkinnedAnimatorBindingTest : public SkinnedMeshRendererTest
{
protected:
    void SetUp() override
    {
        SkinnedMeshRendererTest::SetUp();
        // The hashes lead to different nodes, so an index found later tells which hash was asked
        // for: 4 and 7 are the bones, 2, 3 and 5 the possible roots.
        module.skeleton = {{11, 4}, {12, 7}, {PathHash("Skinned"), 2}, {PathHash("Middle/Skinned"), 3}, {99, 5}};
        SetIAnimation(&module);
        SetAnimatedPoseSkinningCallback(&TranslateBySkeletonNode);
    }
    void TearDown() override
    {
        // The callback and the module go first, so that nothing destroyed by the base fixture can
        // call into them.
        SetAnimatedPoseSkinningCallback(nullptr);
        SetIAnimation(nullptr);
        SkinnedMeshRendererTest::TearDown();
    }
    // Two bind poses named by the bone hashes 11 and 12.
    Mesh& MakeNamedMesh()
    {
        Mesh& mesh = MakeSkinnedMesh(2, 1);
        const uint32_t hashes[2] = {11, 12};
        mesh.SetBoneNameHashes(hashes, 2);
        return mesh;
    }
    SkeletonModule module;
};

// Runs the binding for the different places the root node can come from. A root hash in the mesh
// takes precedence over the renderer's path, with no return to the path when the skeleton lacks
// it. A renderer on the Animator's own object asks for no root and gets index 0.
TEST_F(SkinnedAnimatorBindingTest, TheRootNodeComesFromTheRenderersPathOrTheMeshsRootHash)
{
    struct Case
    {
        const char* name;
        bool animatorAbove;
        bool middle; // a game object between the Animator's and the renderer's
        uint32_t meshRootHash;
        uint32_t expectedRootRequest; // 0: none asked for
        bool binds;
        int32_t rootIndex;
    };
    const Case cases[] = {
        {"on its own object", false, false, 0, 0, true, 0},
        {"one level below", true, false, 0, PathHash("Skinned"), true, 2},
        {"two levels below", true, true, 0, PathHash("Middle/Skinned"), true, 3},
        {"the mesh names its root", true, true, 99, 99, true, 5},
        {"a root the skeleton lacks", true, false, 1234, 1234, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        module.calls.clear();
        Mesh& mesh = MakeNamedMesh();
        mesh.SetRootBoneNameHash(c.meshRootHash);
        // Parents are made first: the fixture destroys its objects newest first.
        Radir::GameObject* top = c.animatorAbove ? &MakeGameObject("Top") : nullptr;
        Radir::GameObject* middle = c.middle ? &MakeGameObject("Middle") : nullptr;
        SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
        Radir::GameObject* animatorObject = top != nullptr ? top : &renderer.GetGameObject();
        // The path starts below the Animator's object: under Top and Middle it is Middle/Skinned,
        // without Top.
        if (middle != nullptr)
            middle->GetTransform()->SetParent(top->GetTransform());
        if (top != nullptr)
            renderer.GetGameObject().GetTransform()->SetParent((middle != nullptr ? middle : top)->GetTransform());
        StandInAnimator& animator = Add<StandInAnimator>(*animatorObject);
        EXPECT_EQ(renderer.BindToAnimator(), c.binds);
        EXPECT_EQ(renderer.IsBoundToAnimator(), c.binds);
        // The root is asked for first, in a call of one hash, and the bones after it. So two calls
        // are due with a root, one without, and one when the root fails, as the bones are then not
        // asked for.
        ASSERT_EQ(module.calls.size(), size_t(c.expectedRootRequest != 0 ? (c.binds ? 2 : 1) : 1));
        EXPECT_EQ(static_cast<void*>(module.calls[0].first), static_cast<void*>(&animator));
        if (c.expectedRootRequest != 0)
        {
            EXPECT_EQ(module.calls[0].second, std::vector<uint32_t> {c.expectedRootRequest});
        }
        if (c.binds)
        {
            EXPECT_EQ(module.calls.back().second, (std::vector<uint32_t> {11, 12}));
            EXPECT_EQ(renderer.GetRootBoneIndex(), c.rootIndex);
            const dynamic_array<uint16_t>& nodes = renderer.GetSkeletonIndices();
            ASSERT_EQ(nodes.size(), 2u);
            EXPECT_EQ(nodes[0], 4);
            EXPECT_EQ(nodes[1], 7);
        }
        DestroyObjectWithChecks(&animator, true);
        EXPECT_FALSE(renderer.IsBoundToAnimator()) << "the Animator's destruction ends the binding";
    }
}

TEST_F(SkinnedAnimatorBindingTest, NoModuleNoAnimatorOrAMissingBoneLeavesItUnbound)
{
    Mesh& mesh = MakeNamedMesh();
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    EXPECT_FALSE(renderer.BindToAnimator()) << "no Animator";
    StandInAnimator& animator = Add<StandInAnimator>(renderer.GetGameObject());
    SetIAnimation(nullptr);
    EXPECT_FALSE(renderer.BindToAnimator()) << "no module";
    SetIAnimation(&module);
    // Hash 11 still resolves, so the module has already written node 4 when it fails at 12; the
    // renderer must drop that partial list.
    module.skeleton.erase(12);
    EXPECT_FALSE(renderer.BindToAnimator()) << "bone 12 is not in the skeleton";
    EXPECT_TRUE(renderer.GetSkeletonIndices().empty());
    module.skeleton[12] = 7;
    ASSERT_TRUE(renderer.BindToAnimator());
    // A renderer that goes first leaves no listener behind on the Animator.
    DestroyObjectWithChecks(&renderer, true);
    // Had the renderer's listener stayed, the Animator's destruction would call it for a destroyed
    // renderer. The test's own listener shows that the event did go out, once.
    int heard = 0;
    animator.AddEvent([](void* count, Object*, int) { ++*static_cast<int*>(count); }, &heard);
    DestroyObjectWithChecks(&animator, true);
    EXPECT_EQ(heard, 1);
}

// Without bone transforms the matrices come from a job over the Animator's pose, after its pose
// fence, whose place the job then takes; the loop's step skins with them into the output buffer.
TEST_F(SkinnedAnimatorBindingTest, ABoundRendererSkinsWithThePoseJobsMatrices)
{
    Mesh& mesh = MakeNamedMesh();
    Radir::GameObject& top = MakeGameObject("Top");
    SkinnedMeshRenderer& renderer = MakeRenderer(mesh);
    renderer.GetGameObject().GetTransform()->SetParent(top.GetTransform());
    Add<StandInAnimator>(top);

    s_PoseJobs = 0;
    // No call to BindToAnimator comes before: preparing the skin binds the renderer by itself.
    SkinMeshInfo* info = renderer.PrepareSkin(SkinnedMeshRenderer::kPrepareMainMemoryOutput);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(renderer.IsBoundToAnimator());
    ASSERT_EQ(info->boneCount, 2);
    EXPECT_EQ(module.poseFence.group, info->fence.group) << "the record's fence is the Animator's new one";
    EXPECT_EQ(module.poseFence.version, info->fence.version);
    info->selfOwned = false;
    DeformSkinnedMesh(*info);
    SkinMeshInfo::Release(info);
    // The deformation reads the matrices, so the pose job has to be done by the time it returns;
    // the count shows that it ran once.
    EXPECT_EQ(s_PoseJobs.load(), 1);
    Vector3f skinned[2];
    ASSERT_EQ(renderer.GetMainMemoryOutput().size(), 24u);
    std::memcpy(skinned, renderer.GetMainMemoryOutput().data(), 24);
    EXPECT_EQ(skinned[0], Vector3f(-2, 4, 0)) << "bone 0 is skeleton node 4, the root node 2";
    // Vertex (1, 0, 0) is on bone 1: node 7 and root node 2 move it by (-2, 7, 0) to (-1, 7, 0).
    EXPECT_EQ(skinned[1], Vector3f(-1, 7, 0));

    VertexChannelBinding channels;
    channels.channelMask = 1;
    GetPlayerLoopServices().updateSkinnedMeshes();
    Device().m_Draws.clear();
    renderer.Render(0, channels);
    EXPECT_EQ(s_PoseJobs.load(), 2) << "the job group was kicked";
    ASSERT_EQ(Device().m_Draws.size(), 1u);
    ASSERT_EQ(Device().m_Draws[0].vertexBytes.size(), 24u);
    std::memcpy(skinned, Device().m_Draws[0].vertexBytes.data(), 24);
    EXPECT_EQ(skinned[1], Vector3f(-1, 7, 0));
    // The fence is a member of the fixture's module, so a job still tied to it must end before the
    // fixture goes.
    WaitForJobHandle(module.poseFence);
}
} // namespace
