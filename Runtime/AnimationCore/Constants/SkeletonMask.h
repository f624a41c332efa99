#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"
#include "Runtime/AnimationCore/Constants/SkeletonMaskElement.h"

// The transforms a layer animates; an empty mask selects every transform.
struct SkeletonMask
{
    BlobArray<SkeletonMaskElement> m_Data;

    // The root (hash 0) is inside as soon as any element has a weight above 0.
    bool Contains(uint32_t pathHash) const
    {
        if (m_Data.empty())
            return true;
        for (const SkeletonMaskElement& element : m_Data)
        {
            if (element.m_Weight > 0.0f && (pathHash == 0 || element.m_PathHash == pathHash))
                return true;
        }
        return false;
    }

    static const char* GetTypeString() { return "SkeletonMask"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, m_Data, "m_Data");
    }
};
