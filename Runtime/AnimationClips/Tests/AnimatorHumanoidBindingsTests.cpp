/*
 * Checks how skeleton nodes and animation curves are tied to transforms, first in a hierarchy with
 * one game object per node, then in an optimized one that has only direct children of the root.
 * The tests build the objects first, then the avatar bindings and, where curves matter, an
 * animation set and the controller bindings made from it. Positions, rotations and field values
 * present at bind time become defaults, so a test sets them before binding. The fixtures share
 * m_Avatar, which is switched between the humanoid and a generic avatar with the same skeleton to
 * show which results depend on the human.
 */
#include "Runtime/AnimationClips/Tests/AnimatorBindingsTestSupport.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/Animator/Tests/HumanoidAvatar.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"

#include <algorithm>

namespace
{
using HumanoidFloat4 = animrt::math::float4;

// The bindings fixture over HumanoidAvatar, with a game object per skeleton node below the root
// (node 0), each at its node's local position.
class AnimatorHumanoidBindingsTest : public AnimatorBindingsTest
{
protected:
    void SetUp() override
    {
        AnimatorBindingsTest::SetUp();
        // The avatar made by the base setup is destroyed first, because the next line overwrites
        // the pointer to it.
        DestroyAvatarConstant(m_Avatar, m_Allocator);
        m_Avatar = m_Humanoid.constant;
    }
    void TearDown() override
    {
        // Still null in tests that never called Generic().
        DestroyAvatarConstant(m_Generic, m_Allocator);
        m_Avatar = nullptr; // the humanoid's own
        AnimatorBindingsTest::TearDown();
    }

    // Needs m_Root from the base setup. Node 0 is the root itself and keeps its own name and
    // position; only the nodes below it get new objects. Rotations are left alone, so a bone has
    // the identity unless a test turns it.
    void BuildHierarchy()
    {
        const Skeleton& skeleton = *m_Humanoid.rig.skeleton;
        const animrt::math::xform* pose = m_Humanoid.rig.body->m_SkeletonPose->m_X.Get();
        m_Nodes.assign(skeleton.m_NodeCount, nullptr);
        m_Nodes[0] = m_Root->GetTransform();
        for (uint32_t node = 1; node < skeleton.m_NodeCount; ++node)
        {
            // The parent's transform is looked up in m_Nodes while the table is being filled, so a
            // parent must have a lower index than its children.
            const int32_t parent = skeleton.m_Node.Get()[node].m_ParentIndex;
            m_Nodes[node] = &Child(m_Nodes[size_t(parent)]->GetGameObject(), HumanoidAvatar::NodeName(node).c_str());
            m_Nodes[node]->SetLocalPosition(Vector3f {pose[node].t.x, pose[node].t.y, pose[node].t.z});
        }
    }
    // The body's table maps each human bone to a node index, so the question whether a node is a
    // bone is a search through its values.
    bool IsHumanBone(int32_t node) const
    {
        const int32_t* bones = m_Humanoid.rig.body->m_HumanBoneIndex;
        return std::find(bones, bones + kHumanBoneCount, node) != bones + kHumanBoneCount;
    }
    // The same skeleton as a generic avatar.
    AvatarConstant& Generic()
    {
        // Built on the first call and then reused, so loops over cases can ask for it repeatedly.
        // It takes the humanoid's skeleton and default pose, which makes the missing human the
        // difference a test sees.
        if (m_Generic == nullptr)
        {
            m_Generic = CreateAvatarConstant(m_Humanoid.rig.skeleton, m_Humanoid.rig.body->m_SkeletonPose.Get(),
                nullptr, nullptr, nullptr, -1, animrt::math::xform(), m_Allocator);
            m_Generic->m_SkeletonNameIDArray.Set(m_Humanoid.nameIds.data(), uint32_t(m_Humanoid.nameIds.size()));
        }
        return *m_Generic;
    }
    Transform& Node(int32_t node) { return *m_Nodes[size_t(node)]; }
    // Takes a human bone such as kHips, while Node() takes a skeleton node index. Both are plain
    // int32_t, so mixing them up still compiles.
    Transform& Bone(int32_t bone) { return Node(m_Humanoid.Node(bone)); }
    // Addresses the node by its full path, or an object under it when a name is given: hips with
    // "prop" becomes the hips' path followed by "/prop".
    TransformBinding NodeChannel(int32_t node, uint32_t attribute, const char* below = nullptr)
    {
        std::string path = m_Humanoid.Path(node);
        if (below != nullptr)
            path += std::string("/") + below;
        return Channel(path.c_str(), attribute);
    }

    // Owns the constant that m_Avatar borrows. As a member it outlives TearDown, so the constant
    // stays valid while the bindings are being destroyed.
    HumanoidAvatar m_Humanoid {m_Allocator};
    AvatarConstant* m_Generic = nullptr;
    std::vector<Transform*> m_Nodes;
};
} // namespace

TEST_F(AnimatorHumanoidBindingsTest, AHumanoidBindsItsBonesAndTheChainAboveTheHips)
{
    BuildHierarchy();
    Transform& arm = Bone(kLeftUpperArm);
    // Turned away from the avatar's pose before binding, so the check below can tell whether the
    // default was read from the transform or from the pose. The quaternion has length 1 (0.36 +
    // 0.64), so normalising would not alter it.
    arm.SetLocalRotation(Quaternionf {0, 0.6f, 0, 0.8f});
    m_AvatarBindings = CreateAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);
    ASSERT_EQ(m_AvatarBindings->nodeCount, m_Nodes.size());
    EXPECT_EQ(m_AvatarBindings->boundMask, 3);
    for (size_t node = 0; node < m_Nodes.size(); ++node)
    {
        // Node 0 lies above the hips; the finger phalanges are skeleton nodes but no human bones.
        const bool bound = node == 0 || IsHumanBone(int32_t(node));
        EXPECT_EQ(m_AvatarBindings->nodeTransforms[node], bound ? m_Nodes[node] : nullptr) << node;
    }

    const animrt::math::xform* defaults = m_AvatarBindings->defaultPose->m_X.Get();
    const int32_t armNode = m_Humanoid.Node(kLeftUpperArm);
    const Vector3f armPosition = arm.GetLocalPosition();
    EXPECT_EQ(defaults[armNode].t, HumanoidFloat4(armPosition.x, armPosition.y, armPosition.z, 0));
    EXPECT_EQ(defaults[armNode].q, HumanoidFloat4(0, 0.6f, 0, 0.8f));
    EXPECT_EQ(defaults[m_Humanoid.Finger(true)], animrt::math::xform()) << "unbound nodes keep the identity";

    // A destroyed bone's node loses its transform, and the pose writer skips it.
    const int32_t hand = m_Humanoid.Node(kLeftHand);
    // Nothing is rebound after this. The destruction itself must clear the table entry, while the
    // default pose still holds a value for the hand.
    DestroyGameObjectHierarchy(Node(hand).GetGameObject());
    EXPECT_EQ(m_AvatarBindings->nodeTransforms[hand], nullptr);
    WriteSkeletonPoseToTransforms(*m_AvatarBindings, *m_AvatarBindings->defaultPose, 0);
}

TEST_F(AnimatorHumanoidBindingsTest, CurvesOnHumanBonesStayUnboundWhileOtherObjectsBind)
{
    BuildHierarchy();
    const int32_t hips = m_Humanoid.Node(kHips);
    const int32_t finger = m_Humanoid.Finger(true);
    // An object under a bone that is no skeleton node, so the human does not claim it and its
    // curve binds for both avatars.
    Transform& prop = Child(Node(hips).GetGameObject(), "prop");
    prop.SetLocalPosition(Vector3f {0, 0, 0.25f});
    const struct
    {
        const char* what;
        bool humanoid;
    } cases[] = {{"humanoid", true}, {"the same skeleton without a human", false}};
    for (const auto& c : cases)
    {
        m_Avatar = c.humanoid ? m_Humanoid.constant : &Generic();
        SetBuilder builder;
        // Values are numbered per kind in record order. Positions: hips 0, prop 1, root 2; the
        // finger's rotation starts its own count at 0.
        builder.transforms
            = {NodeChannel(hips, 1), NodeChannel(hips, 1, "prop"), NodeChannel(finger, 2), Channel("", 1)};
        Build(builder);
        ControllerBindings& bindings = Bind();
        EXPECT_EQ(bindings.transforms[0].targetObject, c.humanoid ? nullptr : &Node(hips))
            << c.what << ": the skeleton pose drives a human bone";
        EXPECT_EQ(bindings.transforms[1].targetObject, &prop) << c.what;
        EXPECT_EQ(bindings.transforms[2].targetObject, &Node(finger)) << c.what;
        EXPECT_EQ(bindings.rootPositionIndex, 2) << c.what << ": unbound records count too";

        const SkeletonNodeValueIndices* indices = bindings.valueBindings->skeletonValueIndices;
        // With the human, the hips' position still occupies value 0, but the node does not refer
        // to it and has -1 instead. The generic avatar links the node to that value.
        EXPECT_EQ(indices[hips].positionIndex, c.humanoid ? -1 : 0) << c.what;
        EXPECT_EQ(indices[finger].rotationIndex, 0) << c.what;
        EXPECT_EQ(indices[0].positionIndex, 2) << c.what;
        EXPECT_EQ(bindings.valueBindings->defaultValues->m_PositionValues[1], HumanoidFloat4(0, 0, 0.25f, 0)) << c.what;
        // Each round builds its own set, so the old one is released and its pointer cleared before
        // the next.
        DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        m_Set.animationSet = nullptr;
    }
    // The last case leaves m_Avatar at the generic avatar, so the fixture's usual one is put back.
    m_Avatar = m_Humanoid.constant;
}

// Writes an artificial pose from node 1, then the bind-time defaults from node 0, and looks at a
// bone, the root and a finger that is no bone.
TEST_F(AnimatorHumanoidBindingsTest, TheSkeletonPoseReachesTheBoundTransformsFromTheFirstNode)
{
    BuildHierarchy();
    // Set before binding, so this position becomes node 0's default and comes back unchanged when
    // the defaults are written later.
    m_Root->GetTransform()->SetLocalPosition(Vector3f {9, 9, 9});
    Transform& hips = Bone(kHips);
    hips.SetLocalScale(Vector3f {2, 2, 2});
    m_AvatarBindings = CreateAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);
    SkeletonPose* pose = CreateSkeletonPose(uint32_t(m_Nodes.size()), m_Allocator);
    // Each node gets its own index as x, so a value written to the wrong transform shows. The
    // rotation has length 2 and must be normalised to z = 1, and the scale is zero, so writing it
    // would destroy the hips' scale of 2.
    for (uint32_t node = 0; node < pose->m_Count; ++node)
        pose->m_X.Get()[node]
            = animrt::math::xform {HumanoidFloat4(float(node), 0, 0, 0), HumanoidFloat4(0, 0, 2, 0), HumanoidFloat4()};
    // Clears the changes pending from the setup, so that what is pending after the write was
    // caused by the write.
    for (Transform* transform : m_Nodes)
        transform->FlushPendingTransformChanges();
    Transform& finger = Node(m_Humanoid.Finger(false));
    const Vector3f fingerBefore = finger.GetLocalPosition();

    WriteSkeletonPoseToTransforms(*m_AvatarBindings, *pose, 1);
    EXPECT_EQ(m_Root->GetTransform()->GetLocalPosition(), (Vector3f {9, 9, 9})) << "below the first node only";
    const int32_t hipsNode = m_Humanoid.Node(kHips);
    EXPECT_EQ(hips.GetLocalPosition(), (Vector3f {float(hipsNode), 0, 0}));
    EXPECT_EQ(hips.GetLocalRotation().z, 1.0f) << "normalised";
    EXPECT_EQ(hips.GetLocalScale(), (Vector3f {2, 2, 2})) << "scale is not the pose's";
    // Masked because the test asks only that both bits are set, whatever else is pending.
    EXPECT_EQ(hips.GetPendingChanges() & kPositionAndRotationChanged, kPositionAndRotationChanged);
    EXPECT_EQ(finger.GetLocalPosition(), fingerBefore) << "no bone, not written";
    EXPECT_EQ(finger.GetPendingChanges(), 0);

    // Restoring defaults writes the bind-time pose from node 0.
    WriteSkeletonPoseToTransforms(*m_AvatarBindings, *m_AvatarBindings->defaultPose, 0);
    EXPECT_EQ(m_Root->GetTransform()->GetLocalPosition(), (Vector3f {9, 9, 9}));
    // BuildHierarchy placed the hips at the avatar's pose and nothing moved them before binding,
    // so here the bind-time default equals that pose.
    const HumanoidFloat4 hipsDefault = m_Humanoid.rig.body->m_SkeletonPose->m_X.Get()[hipsNode].t;
    EXPECT_EQ(hips.GetLocalPosition(), (Vector3f {hipsDefault.x, hipsDefault.y, hipsDefault.z}));
    EXPECT_EQ(hips.GetLocalRotation().w, 1.0f);
    // Allocated by the test and owned by no binding, so it is destroyed by hand.
    DestroySkeletonPose(pose, m_Allocator);
}

namespace
{
// An optimized hierarchy: the root's direct children only, named after skeleton nodes or not, some
// with a skinned mesh whose root bone names a node.
class AnimatorOptimizedHumanoidTest : public AnimatorHumanoidBindingsTest
{
protected:
    // The meshes are objects of their own, created by class ID in Exposed(), so they are destroyed
    // here, after the controller bindings are gone.
    void TearDown() override
    {
        DestroyControllerBindings(m_Controller, m_Allocator);
        m_Controller = nullptr;
        for (Mesh* mesh : m_Meshes)
            DestroyObjectNow(mesh);
        AnimatorHumanoidBindingsTest::TearDown();
    }
    // Adds a direct child of the root. A hash of 0 means a plain child; any other value also gives
    // it a skinned mesh renderer whose mesh names that root bone.
    Transform& Exposed(const std::string& name, uint32_t rootBoneHash = 0)
    {
        Transform& child = Child(*m_Root, name.c_str());
        if (rootBoneHash == 0)
            return child;
        auto* mesh
            = static_cast<Mesh*>(Object::CreateByClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Recorded before the renderer is added, so the mesh is cleaned up even when adding the
        // component fails.
        m_Meshes.push_back(mesh);
        mesh->SetRootBoneNameHash(rootBoneHash);
        CoreString error;
        auto* renderer = static_cast<SkinnedMeshRenderer*>(
            AddComponent(child.GetGameObject(), SkinnedMeshRenderer::kClassID, nullptr, &error));
        // An ASSERT cannot be used in a function that returns a value, so the failure is reported
        // and the null renderer skipped.
        EXPECT_NE(renderer, nullptr) << error.c_str();
        if (renderer != nullptr)
            renderer->SetMesh(mesh);
        return child;
    }
    // The skeleton's own ID for a node, which is what a mesh's root bone hash is matched against.
    uint32_t NodeId(int32_t node) const { return m_Humanoid.rig.skeleton->m_ID.Get()[node]; }
    std::vector<Mesh*> m_Meshes;
};
} // namespace

// Five children give three entries, in child order. "junk" and "sheath" are dropped, since neither
// their names nor a root bone lead to a node.
TEST_F(AnimatorOptimizedHumanoidTest, ExposedChildrenStandForTheirNodesOrTheirSkinnedMeshesRootBones)
{
    const int32_t leftHand = m_Humanoid.Node(kLeftHand);
    const int32_t rightHand = m_Humanoid.Node(kRightHand);
    const int32_t finger = m_Humanoid.Finger(true, 1);
    Transform& named = Exposed(HumanoidAvatar::NodeName(uint32_t(leftHand)));
    Exposed("junk");
    Transform& weapon = Exposed("weapon", NodeId(finger));
    Exposed("sheath", 12345); // a root bone the skeleton lacks
    // Name and mesh disagree on purpose: the name gives the right hand as nameIndex, while the
    // mesh's root bone decides the poseNode, here the hips.
    Transform& skinnedBone = Exposed(HumanoidAvatar::NodeName(uint32_t(rightHand)), NodeId(m_Humanoid.Node(kHips)));

    m_AvatarBindings = CreateOptimizedAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);
    // The per-node table and default pose stay empty in this mode; the exposed list takes their
    // place.
    EXPECT_EQ(m_AvatarBindings->nodeCount, 0u);
    EXPECT_EQ(m_AvatarBindings->defaultPose, nullptr);
    const struct
    {
        Transform* transform;
        int32_t nameIndex;
        int32_t poseNode;
    } expected[] = {
        {&named, leftHand, leftHand},
        {&weapon, -1, finger},
        {&skinnedBone, rightHand, m_Humanoid.Node(kHips)},
    };
    ASSERT_EQ(m_AvatarBindings->exposedCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const ExposedTransform& exposed = m_AvatarBindings->exposedTransforms[i];
        EXPECT_EQ(exposed.transform, expected[i].transform) << i;
        EXPECT_EQ(exposed.nameIndex, expected[i].nameIndex) << i;
        EXPECT_EQ(exposed.poseNode, expected[i].poseNode) << i;
    }
    // The entry stays in the list with a null transform, so the indices of the others do not
    // shift.
    DestroyGameObjectHierarchy(weapon.GetGameObject());
    EXPECT_EQ(m_AvatarBindings->exposedTransforms[1].transform, nullptr);
}

// A scale curve on a node flags the exposed children below it, found by name index. With a human,
// the search up from the child ends at the first human bone. The weapon has no name index and so
// is never flagged here, though its mesh points at the fingertip.
TEST_F(AnimatorOptimizedHumanoidTest, ScaleCurvesFlagExposedChildrenBelowThemUnlessABoneIntervenes)
{
    const int32_t leftHand = m_Humanoid.Node(kLeftHand);
    const int32_t rightHand = m_Humanoid.Node(kRightHand);
    const int32_t rightFinger = m_Humanoid.Finger(false, 0);
    const int32_t rightFingerTip = m_Humanoid.Finger(false, 2);
    Exposed(HumanoidAvatar::NodeName(uint32_t(leftHand)));
    Exposed(HumanoidAvatar::NodeName(uint32_t(rightFingerTip)));
    Exposed("weapon", NodeId(rightFingerTip));
    const struct
    {
        const char* what;
        bool humanoid;
        int32_t scaled;
        uint8_t flags[3]; // left hand, right fingertip, weapon (no name index)
    } cases[] = {
        {"a bone's own flag is 0", true, m_Humanoid.Node(kChest), {0, 0, 0}},
        {"a finger scales the phalanges below it", true, rightFinger, {0, 1, 0}},
        {"a scaled hand stops at the hand", true, rightHand, {0, 0, 0}},
        {"without a human nothing stops it", false, rightHand, {0, 1, 0}},
        {"without a human the chest scales the hand", false, m_Humanoid.Node(kChest), {1, 1, 0}},
    };
    for (const auto& c : cases)
    {
        m_Avatar = c.humanoid ? m_Humanoid.constant : &Generic();
        // The avatar changes from case to case, so the avatar bindings are made anew before the
        // controller bindings that use them.
        DestroyAvatarTransformBindings(m_AvatarBindings, m_Allocator);
        m_AvatarBindings = CreateOptimizedAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);
        ASSERT_EQ(m_AvatarBindings->exposedCount, 3u) << c.what;
        SetBuilder builder;
        // The second channel is the only position, so the right hand's default lands in position
        // value 0, which is checked below.
        builder.transforms = {NodeChannel(c.scaled, 3), NodeChannel(rightHand, 1)};
        Build(builder);
        DestroyControllerBindings(m_Controller, m_Allocator);
        m_Controller = CreateOptimizedControllerBindings(
            m_Set, *m_Root->GetTransform(), *m_Avatar, nullptr, *m_AvatarBindings, false, m_Allocator);
        // No curve is bound to a transform directly, since most nodes have no object here.
        EXPECT_EQ(m_Controller->transformCount, 0u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(m_Controller->exposedScaleFlags[i], c.flags[i]) << c.what << " " << i;
        // Defaults come from the avatar's pose through the nodes' value indices.
        const HumanoidFloat4 handPosition = m_Humanoid.rig.body->m_SkeletonPose->m_X.Get()[rightHand].t;
        EXPECT_EQ(m_Controller->valueBindings->defaultValues->m_PositionValues[0], handPosition) << c.what;
        DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        m_Set.animationSet = nullptr;
    }
    m_Avatar = m_Humanoid.constant;
}

TEST_F(AnimatorOptimizedHumanoidTest, AnExposedChildTakesTheValuesOfTheNodeItStandsFor)
{
    const int32_t hand = m_Humanoid.Node(kLeftHand);
    Transform& exposed = Exposed(HumanoidAvatar::NodeName(uint32_t(hand)));
    CoreString error;
    auto* probe = static_cast<AnimatedFieldProbe*>(
        AddComponent(exposed.GetGameObject(), AnimatedFieldProbe::kClassID, nullptr, &error));
    ASSERT_NE(probe, nullptr) << error.c_str();
    // Set before binding, because the field's current value is taken as the default.
    probe->m_Speed = 1.5f;
    m_AvatarBindings = CreateOptimizedAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);

    // Bound by the node's full path; the exposed child, named after the node only, stands for it.
    // A path that names no node stays unbound even though a child of that name exists.
    SetBuilder builder;
    AnimationBindingCache& cache = *GetAnimationBindingCache();
    // The two curves differ only in their path: the node's full path, which binds through the
    // exposed child, and its bare name, which is the child's real path below the root but names no
    // node.
    builder.floats = {
        CreateGenericBinding(cache, m_Humanoid.Path(hand).c_str(), AnimatedFieldProbe::kClassID, 0, "m_Speed", false),
        CreateGenericBinding(cache, HumanoidAvatar::NodeName(uint32_t(hand)).c_str(), AnimatedFieldProbe::kClassID, 0,
            "m_Speed", false)};
    Build(builder);
    m_Controller = CreateOptimizedControllerBindings(
        m_Set, *m_Root->GetTransform(), *m_Avatar, nullptr, *m_AvatarBindings, false, m_Allocator);
    EXPECT_EQ(m_Controller->floats[0].targetObject, probe);
    EXPECT_EQ(m_Controller->floats[1].bindType, GenericBoundCurve::kUnbound);
    EXPECT_EQ(m_Controller->valueBindings->defaultValues->m_FloatValues[0], 1.5f);
}

// Constant curves that equal the avatar's pose can be dropped, but only from the end of the list,
// so one that differs also keeps the constants before it.
TEST_F(AnimatorOptimizedHumanoidTest, TrimmingComparesConstantsWithTheAvatarsPose)
{
    const int32_t finger = m_Humanoid.Finger(true, 1);
    const HumanoidFloat4 t = m_Humanoid.rig.body->m_SkeletonPose->m_X.Get()[finger].t;
    const struct
    {
        const char* what;
        float offset;
        float euler;
        uint32_t kept; // values: the animated rotation, then the constants up to the last differing
    } cases[] = {
        {"within the tolerance", 0.000005f, 0.0f, 1}, {"a position beyond it", 0.00002f, 0.0f, 2},
        {"an Euler angle beyond it", 0.0f, 0.5f, 3}, // the pose's rotation is the identity
    };
    m_AvatarBindings = CreateOptimizedAvatarTransformBindings(*m_Root->GetTransform(), *m_Avatar, m_Allocator);
    for (const auto& c : cases)
    {
        SetBuilder builder;
        builder.transforms
            = {NodeChannel(m_Humanoid.Node(kLeftHand), 2), NodeChannel(finger, 1), NodeChannel(finger, 4)};
        // Record 0, the hand's rotation, is animated. The two finger records after it are constant
        // and take three floats each: the position, then the Euler angles.
        builder.firstConstant = 1;
        builder.constants = {t.x + c.offset, t.y, t.z, 0, c.euler, 0};
        Build(builder);
        DestroyControllerBindings(m_Controller, m_Allocator);
        m_Controller = CreateOptimizedControllerBindings(
            m_Set, *m_Root->GetTransform(), *m_Avatar, nullptr, *m_AvatarBindings, true, m_Allocator);
        // The flag is set only in the case where no constant is left; dropping just the Euler
        // curve leaves it 0.
        EXPECT_EQ(m_Controller->constantsTrimmed, c.kept == 1 ? 1 : 0) << c.what;
        EXPECT_EQ(m_Controller->valueBindings->valueConstant->m_ValueArray.count, c.kept) << c.what;
        DestroyAnimationSet(m_Set.animationSet, m_Allocator);
        m_Set.animationSet = nullptr;
    }
}
