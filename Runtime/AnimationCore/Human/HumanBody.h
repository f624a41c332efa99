#pragma once

#include "Runtime/AnimationCore/Human/HumanBodyNames.h"
#include "Runtime/AnimationCore/Human/Skeleton.h"

#include <cstdint>

// Human bone numbers, the order of HumanBoneName.
enum HumanBone : int32_t
{
    kHips,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw
};

// A hand's finger nodes: fingers Thumb..Little outer, phalanges Proximal..Distal inner; -1 absent.
struct HumanHand
{
    static constexpr uint32_t kBoneCount = 15;
    int32_t m_HandBoneIndex[kBoneCount];
};

// An avatar's humanoid description over its skeleton.
struct HumanBody
{
    animrt::math::xform m_ReferenceBodyX; // the reference pose's body transform
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose; // the default local pose
    OffsetPtr<HumanHand> m_LeftHand;
    OffsetPtr<HumanHand> m_RightHand;
    int32_t m_HumanBoneIndex[kHumanBoneCount]; // skeleton node per human bone, negative when absent
    float m_HumanBoneMass[kHumanBoneCount];
    float m_HumanScale; // muscle-space translations to the avatar's size
    float m_UpperArmTwistShare;
    float m_ForearmTwistShare;
    float m_UpperLegTwistShare;
    float m_LowerLegTwistShare;
    float m_ArmStretchAllowance;
    float m_LegStretchAllowance;
    float m_FootOffset; // sideways from each foot goal to where the foot stands, in human scale
    bool m_HasLeftHand;
    bool m_HasRightHand;
    bool m_HasTDoF;
};

inline bool HasHumanBone(const HumanBody& body, int32_t bone)
{
    return body.m_HumanBoneIndex[bone] >= 0;
}

// The checks the humanoid operations rely on, made once when an avatar is bound: every bone they
// take exists (hips, spine, head and the four limbs), node indices lie in the skeleton, parents
// precede children, the default pose covers every node, and the bones' masses add up to more than
// 0. Logs an error naming the avatar and the first fault and returns false; such an avatar is then
// animated as a generic rig. (A bone without a limit frame is taken as it is: the operations then
// use the identity frame.)
bool ValidateHumanBody(const HumanBody& body, const char* avatarName);
