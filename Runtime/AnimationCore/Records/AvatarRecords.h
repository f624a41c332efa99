#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/AnimationCore/MuscleClip/xform.h"

#include <cstdint>

struct AvatarConstant;
struct HumanPose;
struct RootMotionOutput;
struct SkeletonMatrixPose;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayMask;

// The records an Animator keeps around its avatar constant: what each step is given, what
// survives from step to step, scratch poses and what the playable graph and the humanoid steps
// fill. Each is touched by one job of its Animator at a time.

// Set by the Animator before each evaluation.
struct AvatarFrameInput
{
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1; // the clip playable reads it clamped to 0..5
    float m_TargetTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_NoRootPose = false;
    bool m_LinearVelocityBlending = false;
    bool m_FeetIK; // set before each evaluation, not at creation
};

// Persistent between steps; copied and recorded through its blob form, which holds no pointers and
// so equals the record's bytes.
struct alignas(16) AvatarState
{
    animrt::math::xform m_AvatarX;
    animrt::math::xform m_LeftFootX;
    animrt::math::xform m_RightFootX;
    animrt::math::float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;

    static const char* GetTypeString() { return "AvatarState"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_AvatarX, "m_AvatarX");
        transfer.Transfer(m_LeftFootX, "m_LeftFootX");
        transfer.Transfer(m_RightFootX, "m_RightFootX");
        transfer.Transfer(m_Pivot, "m_Pivot");
        transfer.Transfer(m_PivotWeight, "m_PivotWeight");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_SkeletonPoseOutputReady, "m_SkeletonPoseOutputReady");
    }
};

struct alignas(16) AvatarScratch
{
    // Poses of the human's skeleton; null unless the avatar is humanoid.
    SkeletonPose* m_SkeletonPose[3] = {nullptr, nullptr, nullptr};
    animrt::math::xform m_FrameRootX; // the avatar transform expected at the end of the step
    uint8_t m_FirstPass = 0;
    uint8_t m_RunIK = 0;
    uint8_t m_WritePose = 0;
};

struct AvatarFrameOutput
{
    ValueArray* m_Values = nullptr; // set by the Animator when it binds
    ValueArrayMask* m_ValuesMask = nullptr;
    SkeletonPose* m_LocalPose = nullptr;
    SkeletonMatrixPose* m_GlobalPose = nullptr;
    RootMotionOutput* m_Motion = nullptr;
    HumanPose* m_HumanPose = nullptr;
    HumanPose* m_SecondHumanPose = nullptr; // the pose the IK and foot steps work on
};

AvatarFrameInput* CreateAvatarFrameInput(animrt::memory::Allocator& allocator);
void DestroyAvatarFrameInput(AvatarFrameInput* input, animrt::memory::Allocator& allocator);
AvatarState* CreateAvatarState(animrt::memory::Allocator& allocator);
void DestroyAvatarState(AvatarState* state, animrt::memory::Allocator& allocator);
AvatarScratch* CreateAvatarScratch(const AvatarConstant& constant, animrt::memory::Allocator& allocator);
void DestroyAvatarScratch(AvatarScratch* scratch, animrt::memory::Allocator& allocator);
// Skeleton poses by the hierarchy form (a local pose for a humanoid with a hierarchy, else a
// global one), a motion record when the avatar is humanoid, has a root motion bone or root motion
// is applied, and two human poses for a humanoid.
AvatarFrameOutput* CreateAvatarFrameOutput(const AvatarConstant& constant, bool hasTransformHierarchy,
    bool applyRootMotion, animrt::memory::Allocator& allocator);
// Also the values and mask it was handed.
void DestroyAvatarFrameOutput(AvatarFrameOutput* output, animrt::memory::Allocator& allocator);
