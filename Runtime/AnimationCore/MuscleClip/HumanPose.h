/*
 * Gathers a human pose in one record that holds its goals, hands and arrays by value, so it needs
 * no further allocations. ClipMuscleConstant embeds one, and CreateAvatarFrameOutput allocates two
 * for a human avatar.
 */
#pragma once

#include "Runtime/AnimationCore/MuscleClip/HandPose.h"
#include "Runtime/AnimationCore/MuscleClip/HumanGoal.h"

struct HumanPose
{
    static constexpr size_t kGoalCount = 4;
    /* Separate from HandPose::kDoFCount, which is 20: the hands keep their floats in their own
       records, not in this array. */
    static constexpr size_t kDoFCount = 52;
    static constexpr size_t kTDoFCount = 7;

    animrt::math::xform m_RootX;
    animrt::math::float4 m_LookAtPosition;
    animrt::math::float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kDoFCount] = {};
    /* Needs no initializer, unlike the plain floats above, because float4 zeroes its own members. */
    animrt::math::float4 m_TDoFArray[kTDoFCount];

    static const char* GetTypeString() { return "HumanPose"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        blob::TransferFixedArray(transfer, m_GoalArray, "m_GoalArray");
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        blob::TransferFixedArray(transfer, m_DoFArray, "m_DoFArray");
        blob::TransferFixedArray(transfer, m_TDoFArray, "m_TDoFArray");
    }
};
