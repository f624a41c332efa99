#pragma once

#include "Runtime/AnimationCore/Constants/MotionNeighborList.h"

// Types 1 to 3, for n children: positions and magnitudes (n each), the pair tables (n x n, entry
// j * n + i for the pair (i, j)) and the neighbour lists (n).
struct Blend2dDataConstant
{
    BlobArray<Vector2f> m_ChildPositionArray;
    BlobArray<float> m_ChildMagnitudeArray;
    BlobArray<Vector2f> m_ChildPairVectorArray;
    BlobArray<float> m_ChildPairAvgMagInvArray;
    BlobArray<MotionNeighborList> m_ChildNeighborListArray;

    static const char* GetTypeString() { return "Blend2dDataConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_ChildPositionArray, "m_ChildPositionArray");
        blob::TransferArray(transfer, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
        blob::TransferArray(transfer, m_ChildPairVectorArray, "m_ChildPairVectorArray");
        blob::TransferArray(transfer, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
        blob::TransferArray(transfer, m_ChildNeighborListArray, "m_ChildNeighborListArray");
    }
};
