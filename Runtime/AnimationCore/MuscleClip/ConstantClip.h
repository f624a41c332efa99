/*
 * Wraps one float array for Clip, which transfers it after the streamed and the dense curves.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"

// One value per constant curve.
struct ConstantClip
{
    BlobArray<float> data;

    static const char* GetTypeString() { return "ConstantClip"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        blob::TransferArray(transfer, data, "data");
    }
};
