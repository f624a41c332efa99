#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"

// Type 0: one threshold per child, in child order.
struct Blend1dDataConstant
{
    BlobArray<float> m_ChildThresholdArray;

    static const char* GetTypeString() { return "Blend1dDataConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_ChildThresholdArray, "m_ChildThresholdArray");
    }
};
