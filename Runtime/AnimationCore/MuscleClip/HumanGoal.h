/*
 * Holds a transform with two weights and a hint vector with a weight of its own; HumanPose embeds
 * an array of these.
 */
#pragma once

#include "Runtime/AnimationCore/MuscleClip/xform.h"

struct HumanGoal
{
    animrt::math::xform m_X;
    /* Weights start at zero although the transform beside them starts as the identity. */
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    animrt::math::float4 m_HintT;
    float m_HintWeightT = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
        transfer.Transfer(m_HintT, "m_HintT");
        transfer.Transfer(m_HintWeightT, "m_HintWeightT");
    }
};
