#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"

// The children one child of a two-dimensional blend is compared with.
struct MotionNeighborList
{
    BlobArray<uint32_t> m_NeighborArray;

    static const char* GetTypeString() { return "MotionNeighborList"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_NeighborArray, "m_NeighborArray");
    }
};
