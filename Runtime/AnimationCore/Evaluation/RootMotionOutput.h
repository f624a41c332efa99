#pragma once

#include "Runtime/AnimationCore/Constants/HumanPoseMask.h"
#include "Runtime/AnimationCore/MuscleClip/xform.h"

// The root motion of one evaluation, the transforms it was derived from and a few weights. Clip
// playables fill it; mixers combine their inputs' records (Zero, AddWeighted per input, Complete
// with the weight sum), layer mixers blend them, the Animator reads the deltas.
struct RootMotionOutput
{
    float m_DeltaTime;
    animrt::math::float4 m_Velocity; // in the previous motion transform's frame
    animrt::math::float4 m_AngularVelocity; // rotation vector per second, w 0
    animrt::math::xform m_PrevMotionX; // working data of one clip evaluation
    animrt::math::xform m_MotionX;
    animrt::math::xform m_MotionStartX;
    animrt::math::xform m_MotionStopX;
    animrt::math::xform m_PrevRootX;
    animrt::math::xform m_PrevLeftFootX;
    animrt::math::xform m_PrevRightFootX;
    animrt::math::xform m_TargetX;
    float m_GravityWeight;
    float m_PositionXZWeight;
    animrt::math::float4 m_FootSpeeds; // left linear, left angular, right linear, right angular

    RootMotionOutput();
};

// Which field groups take part: the evaluation's root-motion and humanoid flags and the layer's
// mask (bit 0 the root, 53 and 54 the feet).
struct RootMotionFlags
{
    bool rootMotion;
    bool humanoid;
    HumanPoseMask mask;
};

// Time 0, velocities 0, the transforms of fields 5-11 identity, both weights 0.
void RootMotionReset(RootMotionOutput& output);
// The start of an accumulation: transforms with T and Q zero, S 1; velocities and weights 0.
void RootMotionZero(RootMotionOutput& output);
void RootMotionCopy(RootMotionOutput& destination, const RootMotionOutput& source, const RootMotionFlags& flags);
void RootMotionAddWeighted(RootMotionOutput& accumulator, const RootMotionOutput& source, const RootMotionFlags& flags, float weight);
// Divides the gravity and XZ weights by the weight sum and fills the rotations' missing weight
// with the identity; velocities stay weighted sums.
void RootMotionComplete(RootMotionOutput& accumulator, const RootMotionFlags& flags, float& weightSum);
void RootMotionBlend(RootMotionOutput& destination, const RootMotionOutput& source, const RootMotionFlags& flags, float weight);

animrt::math::float4 RootMotionDeltaPosition(const RootMotionOutput& output);
animrt::math::float4 RootMotionDeltaRotation(const RootMotionOutput& output);
animrt::math::xform RootMotionDeltaX(const RootMotionOutput& output);
void RootMotionSetVelocity(RootMotionOutput& output, const animrt::math::float4& displacement);
void RootMotionSetAngularVelocity(RootMotionOutput& output, const animrt::math::float4& rotation);
void RootMotionSetVelocities(RootMotionOutput& output, const animrt::math::xform& delta);
