/*
 * Carries a frame from the session to the delegate through the main queue.
 */
#include "Platform/Media/CaptureVideoDataOutput.h"

#include "Platform/AppKit/MainQueue.h"
#include "Platform/Media/SampleBuffer.h"

void CaptureVideoDataOutput::Output(SampleBuffer* sample)
{
    if (!m_Delegate || sample == nullptr)
        return;
    // Keeps the sample alive until the queued call runs; that call releases it whether or not the
    // delegate was reached.
    sample->Retain();
    DispatchToMainQueue(
        [weakOutput = weak_from_this(), sample]
        {
            const std::shared_ptr<CaptureVideoDataOutput> output = weakOutput.lock();
            if (output != nullptr && output->m_Delegate)
                output->m_Delegate(sample);
            sample->Release();
        });
}
