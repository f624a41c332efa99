#pragma once

#include "Runtime/AnimationCore/Constants/ValueArrayConstant.h"
#include "Runtime/AnimationCore/MuscleClip/ConstantClip.h"
#include "Runtime/AnimationCore/MuscleClip/DenseClip.h"
#include "Runtime/AnimationCore/MuscleClip/StreamedClip.h"

// The sampled curve data of a muscle clip and the description of the values it animates.
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* GetTypeString() { return "Clip"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        blob::TransferPtr(transfer, m_Binding, "m_Binding");
    }
};
