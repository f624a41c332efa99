#pragma once

#include "Runtime/AnimationCore/Constants/BlendTreeConstant.h"
#include "Runtime/AnimationCore/Constants/LeafInfoConstant.h"
#include "Runtime/AnimationCore/Constants/TransitionConstant.h"

struct StateConstant
{
    BlobArray<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // Per motion set: the index into m_BlendTreeConstantArray, or -1 for no motion in that set.
    BlobArray<int32_t> m_BlendTreeConstantIndexArray;
    BlobArray<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    // 0, or the id of a parameter that replaces or scales the plain field.
    uint32_t m_SpeedParamID = 0;
    uint32_t m_MirrorParamID = 0;
    uint32_t m_CycleOffsetParamID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "StateConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        blob::TransferArray(transfer, m_TransitionConstantArray, "m_TransitionConstantArray");
        blob::TransferArray(transfer, m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray");
        blob::TransferArray(transfer, m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
        transfer.Transfer(m_NameID, "m_NameID");
        transfer.Transfer(m_PathID, "m_PathID");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_TagID, "m_TagID");
        transfer.Transfer(m_SpeedParamID, "m_SpeedParamID");
        transfer.Transfer(m_MirrorParamID, "m_MirrorParamID");
        transfer.Transfer(m_CycleOffsetParamID, "m_CycleOffsetParamID");
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(m_WriteDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(m_Loop, "m_Loop");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
        if constexpr (blob::kIsTypeTreeRead<TransferFunction>)
            ConvertOldVersion(transfer);
    }

private:
    void ConvertOldVersion(TypeTreeReadTransfer& transfer);
    void RemapLeafClipIDs(const BlobArray<LeafInfoConstant>& leafInfo);
};

// The blend tree a state plays for a motion set; null for -1 or a set the state has no entry for.
const BlendTreeConstant* GetBlendTreeForMotionSet(const StateConstant& state, uint32_t motionSetIndex);
