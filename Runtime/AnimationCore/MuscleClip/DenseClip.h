/*
 * Stores the counts, the rate and the begin time ahead of the samples they describe.
 */
#pragma once

#include "Runtime/AnimationCore/Constants/BlobTransfer.h"

// Curves sampled at a fixed rate.
struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    // Carries its own length, which nothing here compares with the two counts;
    // TransferMuscleClipFields runs CheckClipCurves on a clip it has read.
    BlobArray<float> m_SampleArray;

    static const char* GetTypeString() { return "DenseClip"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        blob::TransferArray(transfer, m_SampleArray, "m_SampleArray");
    }
};
