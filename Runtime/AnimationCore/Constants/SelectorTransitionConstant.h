#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"
#include "Runtime/AnimationCore/Constants/ConditionConstant.h"

// A way out of a selector: taken when all its conditions hold (none: always).
struct SelectorTransitionConstant
{
    uint32_t m_Destination = 0; // encoded like TransitionConstant::m_DestinationState
    BlobArray<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;

    static const char* GetTypeString() { return "SelectorTransitionConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Destination, "m_Destination");
        blob::TransferArray(transfer, m_ConditionConstantArray, "m_ConditionConstantArray");
    }
};
