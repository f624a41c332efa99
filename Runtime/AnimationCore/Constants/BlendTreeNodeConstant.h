#pragma once

#include "Runtime/AnimationCore/Constants/Blend1dDataConstant.h"
#include "Runtime/AnimationCore/Constants/Blend2dDataConstant.h"
#include "Runtime/AnimationCore/Constants/BlendDirectDataConstant.h"

// m_ClipID of an inner node.
inline constexpr uint32_t kBlendTreeNoClip = 0xFFFFFFFF;

// An inner node weights its children by m_BlendType (0 one-dimensional, 1-3 two-dimensional, 4
// direct); a leaf (no children) plays clip m_ClipID of the controller's clip list. All three
// data records are always stored, also when the type does not use them.
struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = 0;
    uint32_t m_BlendEventID = 0xFFFFFFFF;
    uint32_t m_BlendEventYID = 0xFFFFFFFF;
    BlobArray<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    OffsetPtr<BlendDirectDataConstant> m_BlendDirectData;
    uint32_t m_ClipID = kBlendTreeNoClip;
    float m_Duration = 0.0f; // leaf playback rate is 1 / m_Duration (0: rate 1)
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    static const char* GetTypeString() { return "BlendTreeNodeConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_BlendType, "m_BlendType");
        transfer.Transfer(m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(m_BlendEventYID, "m_BlendEventYID");
        blob::TransferArray(transfer, m_ChildIndices, "m_ChildIndices");
        blob::TransferPtr(transfer, m_Blend1dData, "m_Blend1dData");
        blob::TransferPtr(transfer, m_Blend2dData, "m_Blend2dData");
        blob::TransferPtr(transfer, m_BlendDirectData, "m_BlendDirectData");
        transfer.Transfer(m_ClipID, "m_ClipID");
        transfer.Transfer(m_Duration, "m_Duration");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Align();
        if constexpr (blob::kIsTypeTreeRead<TransferFunction>)
        {
            // Version 1 kept the thresholds in the node itself.
            if (transfer.IsStoredVersion(1))
                blob::TransferArray(transfer, m_Blend1dData->m_ChildThresholdArray, "m_ChildThresholdArray");
        }
    }
};
