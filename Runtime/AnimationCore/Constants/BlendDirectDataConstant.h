#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"

// Type 4: per child the id of the parameter whose value is its weight.
struct BlendDirectDataConstant
{
    BlobArray<uint32_t> m_ChildBlendEventIDArray;
    bool m_NormalizedBlendValues = false; // weights divided by their sum when it exceeds 1

    static const char* GetTypeString() { return "BlendDirectDataConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray");
        transfer.Transfer(m_NormalizedBlendValues, "m_NormalizedBlendValues");
        transfer.Align();
    }
};
