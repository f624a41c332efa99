#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"

// The streamed key stream of a clip; its meaning belongs to the sampling code.
struct StreamedClip
{
    BlobArray<uint32_t> data;
    uint32_t curveCount = 0;

    static const char* GetTypeString() { return "StreamedClip"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, data, "data");
        transfer.Transfer(curveCount, "curveCount");
    }
};
