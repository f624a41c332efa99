/*
 * Builds a skeleton, its default local pose and a human body record from one table of bones, for
 * tests that need a humanoid. The constructor first decides which table entries become nodes and
 * which kept node each hangs on, then fills the node, id, limit frame and pose arrays, and last
 * maps human bones and hand phalanges to nodes. Table index and node index drift apart once a bone
 * is omitted, and definitionNode translates between them. The records come from an allocator held
 * by the rig, so pointers to them must not outlive it.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"
#include "Runtime/AnimationCore/Evaluation/QuaternionMath.h"
#include "Runtime/AnimationCore/Human/BoneAxes.h"
#include "Runtime/AnimationCore/Human/HumanBody.h"
#include "Runtime/AnimationCore/Human/HumanPoseToSkeleton.h"
#include "Runtime/AnimationCore/Human/SkeletonPoseOperations.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A small humanoid built in code, facing +z with its left side at +x, standing in its default pose
// with every local rotation the identity: root, 24 human bones and three phalanges for each finger
// of both hands, 55 nodes. Every human bone and phalange has a limit frame whose x axis runs along
// the bone, and whose zero DoF is the default rotation. Bones named in omit are left out, their
// children hung on the next ancestor.
struct HumanRig
{
    // Entries refer to each other by their place in the table. A parent has to come before its
    // children, because the constructor resolves each entry from what it has already stored for
    // the parent.
    struct Definition
    {
        int32_t bone; // human bone, or -1 for the root and the fingers
        int32_t parent; // definition index
        animrt::math::float4 position; // global
        animrt::math::float4 axis; // direction of the bone
    };

    animrt::memory::ChainedAllocator blobs;
    HumanBody* body = nullptr;
    Skeleton* skeleton = nullptr;
    // Needed to find finger nodes, since fingers carry bone -1 and so have no human bone index.
    // Entry 25 is the first left phalange; with the jaw omitted it holds 24 instead of 25.
    std::vector<int32_t> definitionNode; // node per definition, -1 when omitted

    static std::vector<Definition> Definitions()
    {
        using animrt::math::float4;
        const float4 up(0, 1, 0, 0), down(0, -1, 0, 0), left(1, 0, 0, 0), right(-1, 0, 0, 0), forward(0, 0, 1, 0);
        std::vector<Definition> d = {
            {-1, -1, float4(0, 0, 0, 0), up},
            {kHips, 0, float4(0, 1, 0, 0), up},
            {kLeftUpperLeg, 1, float4(0.1f, 0.95f, 0, 0), down},
            {kLeftLowerLeg, 2, float4(0.1f, 0.5f, 0.01f, 0), down},
            {kLeftFoot, 3, float4(0.1f, 0.08f, 0, 0), float4(0, -0.3f, 1, 0)},
            {kRightUpperLeg, 1, float4(-0.1f, 0.95f, 0, 0), down},
            {kRightLowerLeg, 5, float4(-0.1f, 0.5f, 0.01f, 0), down},
            {kRightFoot, 6, float4(-0.1f, 0.08f, 0, 0), float4(0, -0.3f, 1, 0)},
            {kSpine, 1, float4(0, 1.1f, 0, 0), up},
            {kChest, 8, float4(0, 1.3f, 0, 0), up},
            {kNeck, 9, float4(0, 1.5f, 0, 0), up},
            {kHead, 10, float4(0, 1.6f, 0, 0), up},
            {kLeftEye, 11, float4(0.03f, 1.67f, 0.08f, 0), forward},
            {kRightEye, 11, float4(-0.03f, 1.67f, 0.08f, 0), forward},
            {kLeftShoulder, 9, float4(0.04f, 1.45f, 0, 0), left},
            {kLeftUpperArm, 14, float4(0.18f, 1.45f, 0, 0), left},
            {kLeftLowerArm, 15, float4(0.45f, 1.45f, -0.01f, 0), left},
            {kLeftHand, 16, float4(0.7f, 1.45f, 0, 0), left},
            {kRightShoulder, 9, float4(-0.04f, 1.45f, 0, 0), right},
            {kRightUpperArm, 18, float4(-0.18f, 1.45f, 0, 0), right},
            {kRightLowerArm, 19, float4(-0.45f, 1.45f, -0.01f, 0), right},
            {kRightHand, 20, float4(-0.7f, 1.45f, 0, 0), right},
            {kLeftToes, 4, float4(0.1f, 0.02f, 0.12f, 0), forward},
            {kRightToes, 7, float4(-0.1f, 0.02f, 0.12f, 0), forward},
            {kJaw, 11, float4(0, 1.58f, 0.05f, 0), forward},
        };
        for (int32_t side = 0; side < 2; ++side)
        {
            // 17 and 21 are the table places of the two hands. Each side appends 15 entries, so
            // finger f, phalange p lands at 25 + 15 * side + 3 * f + p; an entry inserted above
            // would shift all of these.
            const int32_t hand = side == 0 ? 17 : 21;
            const float sign = side == 0 ? 1.0f : -1.0f;
            for (int32_t finger = 0; finger < 5; ++finger)
            {
                for (int32_t phalange = 0; phalange < 3; ++phalange)
                {
                    const float4 p(sign * (0.73f + 0.025f * float(phalange)), 1.45f, 0.02f * float(finger - 2), 0);
                    // The size is read before the push, so size - 1 is the phalange added just
                    // before this one.
                    const int32_t parent = phalange == 0 ? hand : int32_t(d.size()) - 1;
                    d.push_back({-1, parent, p, sign > 0 ? left : right});
                }
            }
        }
        return d;
    }

    // The rotation whose x axis runs along axis.
    static animrt::math::float4 FrameAlong(animrt::math::float4 axis)
    {
        using namespace animrt::math;
        using animrt::math::float4; // not the core's vector type of the same name
        const float inverseLength = 1.0f / std::sqrt(dot(axis, axis));
        const float4 x = inverseLength * axis;
        // The y axis comes from a cross product with this reference, which vanishes when the two
        // are parallel. A bone close to world z, such as a forward one with x.z = 1, therefore
        // takes world y instead.
        const float4 reference = std::fabs(x.z) < 0.9f ? float4(0, 0, 1, 0) : float4(0, 1, 0, 0);
        float4 y(reference.y * x.z - reference.z * x.y, reference.z * x.x - reference.x * x.z,
            reference.x * x.y - reference.y * x.x, 0);
        y = (1.0f / std::sqrt(dot(y, y))) * y;
        const float4 z(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x, 0);
        const float trace = x.x + y.y + z.z;
        float4 q;
        // Each case yields a multiple of the wanted quaternion, scaled to unit length at the end,
        // and is chosen so that the multiple is not zero. An up bone has trace 1 and gives (0, 0,
        // 2, 2), a quarter turn about z. A right bone has trace -1, where the first formula would
        // give four zeros; the last gives (0, 0, 4, 0), a half turn.
        if (trace > 0.0f)
            q = float4(y.z - z.y, z.x - x.z, x.y - y.x, 1.0f + trace);
        else if (x.x > y.y && x.x > z.z)
            q = float4(1.0f + x.x - y.y - z.z, x.y + y.x, z.x + x.z, y.z - z.y);
        else if (y.y > z.z)
            q = float4(x.y + y.x, 1.0f + y.y - x.x - z.z, y.z + z.y, z.x - x.z);
        else
            q = float4(z.x + x.z, y.z + z.y, 1.0f + z.z - x.x - y.y, x.y - y.x);
        return quatNormalize(q);
    }

    explicit HumanRig(std::vector<int32_t> omit = {})
    {
        using namespace animrt::math;
        using animrt::math::float4;
        const std::vector<Definition> definitions = Definitions();
        // The root and the fingers stay even if omit contains -1, so node 0 is always the root.
        const auto omitted
            = [&](int32_t bone) { return bone >= 0 && std::find(omit.begin(), omit.end(), bone) != omit.end(); };
        // The nearest kept node above each entry, stored for omitted entries too, so that children
        // can look past several omitted bones in a row. With the chest (entry 9) omitted,
        // ancestor[9] is the spine's node 8; the neck finds no node for its parent, takes 8 and
        // becomes node 9 itself.
        std::vector<int32_t> ancestor(definitions.size(), -1);
        definitionNode.assign(definitions.size(), -1);
        std::vector<size_t> kept;
        for (size_t i = 0; i < definitions.size(); ++i)
        {
            const int32_t parent = definitions[i].parent;
            const int32_t parentNode = parent < 0 ? -1
                : definitionNode[parent] >= 0     ? definitionNode[parent]
                                                  : ancestor[parent];
            if (omitted(definitions[i].bone))
            {
                ancestor[i] = parentNode;
                continue;
            }
            ancestor[i] = parentNode;
            definitionNode[i] = int32_t(kept.size());
            kept.push_back(i);
        }

        const uint32_t count = uint32_t(kept.size());
        skeleton = blob::NewRecord<Skeleton>(blobs);
        SkeletonNode* nodes = blob::NewElements<SkeletonNode>(blobs, count);
        uint32_t* ids = blob::NewElements<uint32_t>(blobs, count);
        BoneAxes* axes = blob::NewElements<BoneAxes>(blobs, count);
        SkeletonPose* pose = blob::NewRecord<SkeletonPose>(blobs);
        xform* locals = blob::NewElements<xform>(blobs, count);
        std::vector<float4> positions(count);
        for (uint32_t n = 0; n < count; ++n)
        {
            const Definition& definition = definitions[kept[n]];
            const int32_t parent = ancestor[kept[n]];
            positions[n] = definition.position;
            nodes[n] = {parent, n == 0 ? -1 : int32_t(n)};
            // Taken from the table place, so a bone keeps its id whatever else is omitted: the
            // head has 1011 with or without a chest.
            ids[n] = 1000 + uint32_t(kept[n]);
            // The difference of global positions is the local offset only because no node is
            // rotated: the left foot gets (0.1, 0.08, 0) - (0.1, 0.5, 0.01) = (0, -0.42, -0.01).
            // Measuring from the kept ancestor leaves a bone's global position unchanged when its
            // parent is omitted.
            locals[n].t = parent >= 0 ? definition.position - positions[parent] : definition.position;
            const float4 frame = FrameAlong(definition.axis);
            axes[n] = {
                frame, frame, float4(1, 1, 1, 1), float4(-0.6f, -0.8f, -1.0f, 0), float4(0.7f, 0.9f, 1.1f, 0), 0.1f, 0};
        }
        skeleton->m_NodeCount = count;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(ids);
        skeleton->m_AxesCount = count;
        skeleton->m_AxesArray.Set(axes);
        pose->m_Count = count;
        pose->m_X.Set(locals);

        body = blob::NewRecord<HumanBody>(blobs);
        body->m_Skeleton.Set(skeleton);
        body->m_SkeletonPose.Set(pose);
        // Bones the table does not list keep this -1; omitted ones get the same value from
        // definitionNode below.
        std::fill(std::begin(body->m_HumanBoneIndex), std::end(body->m_HumanBoneIndex), -1);
        for (size_t i = 0; i < definitions.size(); ++i)
        {
            if (definitions[i].bone >= 0)
                body->m_HumanBoneIndex[definitions[i].bone] = definitionNode[i];
            if (definitions[i].bone >= 0)
                body->m_HumanBoneMass[definitions[i].bone] = definitions[i].bone == kHips ? 3.0f : 1.0f;
        }
        for (int32_t side = 0; side < 2; ++side)
        {
            HumanHand* hand = blob::NewRecord<HumanHand>(blobs);
            // Goes through definitionNode because node numbers shift with omissions. Right hand, k
            // = 4 reads entry 25 + 15 + 4 = 44, the second finger's second phalange.
            for (uint32_t k = 0; k < HumanHand::kBoneCount; ++k)
                hand->m_HandBoneIndex[k] = definitionNode[25 + 15 * side + k];
            (side == 0 ? body->m_LeftHand : body->m_RightHand).Set(hand);
        }
        body->m_HumanScale = 1.0f;
        body->m_UpperArmTwistShare = 0.5f;
        body->m_ForearmTwistShare = 0.5f;
        body->m_UpperLegTwistShare = 0.5f;
        body->m_LowerLegTwistShare = 0.5f;
        body->m_ArmStretchAllowance = 0.05f;
        body->m_LegStretchAllowance = 0.05f;
        body->m_HasLeftHand = true;
        body->m_HasRightHand = true;
        body->m_HasTDoF = false;
        for (int32_t bone : {kLeftFoot, kRightFoot})
        {
            if (body->m_HumanBoneIndex[bone] >= 0)
                axes[body->m_HumanBoneIndex[bone]].m_Length = 0.12f;
        }
        // The reference is computed only if each of these bones has a node; otherwise its rotation
        // stays as the new record had it. Bone indices and masses must be filled in before this
        // point, as the body transform is computed from the body record.
        const int32_t needed[]
            = {kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine,
                kHead, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand, kRightHand};
        if (std::all_of(
                std::begin(needed), std::end(needed), [&](int32_t bone) { return body->m_HumanBoneIndex[bone] >= 0; }))
        {
            // The reference orientation is the default pose's, so that it comes out as the identity.
            SkeletonPose* global = NewPose();
            ComputeGlobalPose(*skeleton, *pose, *global);
            body->m_ReferenceBodyX.q = ComputeBodyTransform(*body, *global).q;
        }
    }

    // Needs the skeleton's node count to be set. The pose belongs to the rig's allocator, so
    // callers do not free it.
    SkeletonPose* NewPose()
    {
        SkeletonPose* pose = blob::NewRecord<SkeletonPose>(blobs);
        pose->m_Count = skeleton->m_NodeCount;
        pose->m_X.Set(blob::NewElements<animrt::math::xform>(blobs, skeleton->m_NodeCount));
        return pose;
    }

    // The default local pose and its global pose.
    void DefaultPoses(SkeletonPose& local, SkeletonPose& global) const
    {
        // The local pose is filled first because the global one is computed from it.
        CopySkeletonPose(*body->m_SkeletonPose.Get(), local);
        ComputeGlobalPose(*skeleton, local, global);
    }

    int32_t Node(int32_t bone) const { return body->m_HumanBoneIndex[bone]; }
    // The result is dereferenced unchecked, so the bone must be one the rig kept; Node gives -1
    // for an omitted one.
    const BoneAxes& Axes(int32_t bone) const { return *GetBoneAxes(*skeleton, Node(bone)); }
};
