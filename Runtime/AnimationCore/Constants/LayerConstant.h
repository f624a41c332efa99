/*
 * Describes one controller layer as blob data: which state machine and motion set it plays, which
 * body parts and transforms it covers, and how it is blended. Transfer visits the fields in one
 * fixed order for every transfer kind and reaches the skeleton mask through an offset pointer.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"
#include "Runtime/AnimationCore/Constants/HumanPoseMask.h"
#include "Runtime/AnimationCore/Constants/SkeletonMask.h"

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;
    // 0 for the layer that owns the state machine, 1 and up for layers synchronized to it.
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0; // carried unchanged
    int32_t m_LayerBlendingMode = 0; // 1 additive, else override
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* GetTypeString() { return "LayerConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        transfer.Transfer(m_BodyMask, "m_BodyMask");
        blob::TransferPtr(transfer, m_SkeletonMask, "m_SkeletonMask");
        transfer.Transfer(m_Binding, "m_Binding");
        // The cast is part of the name handed to the transfer, so data that describes its fields
        // by name depends on this exact text.
        transfer.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(m_IKPass, "m_IKPass");
        transfer.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        // The record ends in two one-byte flags; the padding keeps whatever follows aligned.
        transfer.Align();
    }
};
