/*
 * Decides whether an avatar's human description can be used by the humanoid operations. The checks
 * run from the structural to the specific, since later ones index through data that earlier ones
 * have established, and the first failure ends the run with one logged message.
 */
#include "Runtime/AnimationCore/Human/HumanBody.h"

#include "Runtime/AnimationCore/Human/HumanBodyNames.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <cstdio>
#include <string>
#include <tuple>

namespace
{
// The bones the retargeting and IK steps take without looking.
constexpr int32_t kRequiredBones[] = {kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot,
    kRightFoot, kSpine, kHead, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand, kRightHand};
// The result is false in every case, so a check can log and fail in one return statement. A
// message longer than the buffer is cut off, still terminated.
bool RefuseHumanBody(const char* avatarName, const char* fault, const char* bone)
{
    char message[256];
    std::snprintf(message, sizeof(message),
        "The avatar '%s' cannot be animated as a humanoid: %s %s. It is animated as a generic rig.",
        avatarName != nullptr ? avatarName : "", fault, bone);
    RADIR_LOG_ERROR(message);
    return false;
}

bool NodesValid(
    const Skeleton& skeleton, const int32_t* nodes, uint32_t count, const char* avatarName, const char* what)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // Negative entries pass, as they mark an absent bone. The count is cast to signed for
        // this: compared as unsigned, -1 would be a huge index and be refused.
        if (nodes[i] >= int32_t(skeleton.m_NodeCount))
            return RefuseHumanBody(avatarName, "a node index outside the skeleton for", what);
    }
    return true;
}
} // namespace

bool ValidateHumanBody(const HumanBody& body, const char* avatarName)
{
    const Skeleton* skeleton = body.m_Skeleton.Get();
    const SkeletonPose* pose = body.m_SkeletonPose.Get();
    if (skeleton == nullptr || skeleton->m_NodeCount == 0)
        return RefuseHumanBody(avatarName, "no", "skeleton");
    if (pose == nullptr || pose->m_Count < skeleton->m_NodeCount)
        return RefuseHumanBody(avatarName, "a default pose shorter than the", "skeleton");
    const SkeletonNode* nodes = skeleton->m_Node.Get();
    for (uint32_t i = 0; i < skeleton->m_NodeCount; ++i)
    {
        // A root's negative parent passes; node 3 with parent 3 or 4 is refused. This order lets
        // one forward pass over the nodes find each parent already handled.
        if (nodes[i].m_ParentIndex >= int32_t(i))
            return RefuseHumanBody(
                avatarName, "a parent that does not precede its child at node", std::to_string(i).c_str());
    }
    if (!NodesValid(*skeleton, body.m_HumanBoneIndex, kHumanBoneCount, avatarName, "a human bone"))
        return false;
    // Chest, neck, shoulders, toes, eyes and jaw are not in the list, so code using them has to
    // test HasHumanBone first.
    for (int32_t bone : kRequiredBones)
    {
        if (!HasHumanBone(body, bone))
            return RefuseHumanBody(avatarName, "it has no", HumanBoneName(uint32_t(bone)));
    }
    for (const auto& [present, hand, name] : {std::tuple(body.m_HasLeftHand, body.m_LeftHand.Get(), "LeftHand"),
             std::tuple(body.m_HasRightHand, body.m_RightHand.Get(), "RightHand")})
    {
        // A hand's table is looked at only when its flag is set. NodesValid has already logged its
        // own failure, so that case returns a plain false rather than logging twice.
        if (present
            && (hand == nullptr
                || !NodesValid(*skeleton, hand->m_HandBoneIndex, HumanHand::kBoneCount, avatarName, name)))
            return hand == nullptr ? RefuseHumanBody(avatarName, "no finger table for", name) : false;
    }
    float mass = 0.0f;
    for (int32_t bone = 0; bone < int32_t(kHumanBoneCount); ++bone)
    {
        // The mass of an absent bone is left out, so a body whose only masses belong to absent
        // bones is refused.
        if (HasHumanBone(body, bone))
            mass += body.m_HumanBoneMass[bone];
    }
    // Written as a negated comparison so that a NaN sum is refused as well as zero or a negative
    // one.
    if (!(mass > 0.0f))
        return RefuseHumanBody(avatarName, "bone masses adding up to no positive", "mass");
    return true;
}
