#include "Runtime/Animator/Human/AvatarSteps.h"

#include "Runtime/Animator/Evaluation/RootMotionOutput.h"
#include "Runtime/Animator/Evaluation/XformMath.h"
#include "Runtime/Animator/Human/HumanBody.h"
#include "Runtime/Animator/Records/AvatarConstant.h"
#include "Runtime/Animator/Records/AvatarRecords.h"

void IntegrateRootMotion(
    const AvatarConstant& avatar, const AvatarFrameInput&, const AvatarFrameOutput& output, AvatarState& state)
{
    if (output.m_Motion == nullptr)
        return;
    animrt::math::xform delta = RootMotionDeltaX(*output.m_Motion);
    if (avatar.IsHuman())
        delta.t = avatar.m_Human->m_HumanScale * delta.t;
    state.m_AvatarX = animrt::math::xformMul(state.m_AvatarX, delta);
}
