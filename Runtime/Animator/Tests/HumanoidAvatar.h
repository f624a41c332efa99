#pragma once

#include "Runtime/AnimationClips/Binding/TransformPathHash.h"
#include "Runtime/AnimationCore/Records/AvatarConstant.h"
#include "Runtime/Animator/Tests/HumanRig.h"

#include <string>
#include <vector>

// An avatar over HumanRig's skeleton, as an Animator holds one: the avatar skeleton is the human's
// own, its pose the rig's default pose. Node n is named "b<n>" and its id is the hash of its path
// below node 0 (the root, id 0), so a hierarchy of game objects built by NodeName and the rig's
// parents binds to it. The name-id array holds each node's name hash, for the optimized form.
struct HumanoidAvatar
{
    HumanRig rig;
    animrt::memory::Allocator& allocator;
    AvatarConstant* constant = nullptr;
    std::vector<uint32_t> nameIds;

    explicit HumanoidAvatar(animrt::memory::Allocator& avatarAllocator, std::vector<int32_t> omit = {})
        : rig(std::move(omit))
        , allocator(avatarAllocator)
    {
        Skeleton& skeleton = *rig.skeleton;
        std::vector<uint32_t> states(skeleton.m_NodeCount, kRootPathState);
        nameIds.resize(skeleton.m_NodeCount);
        for (uint32_t node = 0; node < skeleton.m_NodeCount; ++node)
        {
            const int32_t parent = skeleton.m_Node.Get()[node].m_ParentIndex;
            nameIds[node] = ~AppendPathHash(kRootPathState, NodeName(node).c_str());
            if (parent >= 0)
                states[node] = AppendPathHash(states[size_t(parent)], NodeName(node).c_str());
            skeleton.m_ID.Get()[node] = ~states[node];
        }
        constant = CreateAvatarConstant(&skeleton, rig.body->m_SkeletonPose.Get(), rig.body->m_SkeletonPose.Get(),
            rig.body, nullptr, -1, animrt::math::xform(), allocator);
        constant->m_SkeletonNameIDArray.Set(nameIds.data(), uint32_t(nameIds.size()));
    }
    ~HumanoidAvatar() { DestroyAvatarConstant(constant, allocator); }
    HumanoidAvatar(const HumanoidAvatar&) = delete;
    HumanoidAvatar& operator=(const HumanoidAvatar&) = delete;

    static std::string NodeName(uint32_t node) { return "b" + std::to_string(node); }
    // "b1/b8/b9" for the chest: the path an Animator's root sees.
    std::string Path(int32_t node) const
    {
        std::string path;
        for (; node > 0; node = rig.skeleton->m_Node.Get()[node].m_ParentIndex)
            path = path.empty() ? NodeName(uint32_t(node)) : NodeName(uint32_t(node)) + "/" + path;
        return path;
    }
    int32_t Node(int32_t bone) const { return rig.Node(bone); }
    // The first phalange of a hand's first finger: a skeleton node that is no human bone.
    int32_t Finger(bool left, int32_t phalange = 0) const
    {
        return rig.definitionNode[size_t(25 + (left ? 0 : 15) + phalange)];
    }
    HumanBody& Body() { return *rig.body; }
};
