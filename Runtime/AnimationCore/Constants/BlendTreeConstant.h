#pragma once

#include "Runtime/AnimationCore/Constants/BlendTreeNodeConstant.h"

// A flat tree: node 0 is the root and every node stands after its parent.
struct BlendTreeConstant
{
    BlobArray<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    static const char* GetTypeString() { return "BlendTreeConstant"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_NodeArray, "m_NodeArray");
    }
};
