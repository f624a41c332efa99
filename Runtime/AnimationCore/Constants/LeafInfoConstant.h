#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"

// Only in data older than StateConstant version 3: the clip ids of one blend tree's leaves and
// the index in the controller's clip list of the first of them.
struct LeafInfoConstant
{
    BlobArray<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;

    static const char* GetTypeString() { return "LeafInfoConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_IDArray, "m_IDArray");
        transfer.Transfer(m_IndexOffset, "m_IndexOffset");
    }
};
