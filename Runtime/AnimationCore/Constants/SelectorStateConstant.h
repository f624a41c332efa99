/*
 * Holds the conditional ways out of one selector and carries them through any transfer kind in a
 * fixed field order.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/SelectorTransitionConstant.h"

// The entry or exit selector of a sub-state machine.
struct SelectorStateConstant
{
    BlobArray<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    uint32_t m_FullPathID = 0;
    bool m_IsEntry = false;

    static const char* GetTypeString() { return "SelectorStateConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_TransitionConstantArray, "m_TransitionConstantArray");
        transfer.Transfer(m_FullPathID, "m_FullPathID");
        transfer.Transfer(m_IsEntry, "m_IsEntry");
        // The lone flag leaves the position unaligned, so padding comes before whatever follows.
        transfer.Align();
    }
};
