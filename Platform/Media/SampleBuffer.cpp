/*
 * Shares a frame by a hand-kept count: Create hands the caller the first reference, and the
 * Release that drops the last one deletes the object, which in turn lets go of the image buffer.
 */
#include "Platform/Media/SampleBuffer.h"

#include "Platform/Media/PixelBuffer.h"

namespace
{
std::atomic<int> s_LiveSampleBuffers {0};
}

SampleBuffer* SampleBuffer::Create(PixelBuffer* imageBuffer, MediaTime presentationTime)
{
    return new SampleBuffer(imageBuffer, presentationTime);
}

SampleBuffer::SampleBuffer(PixelBuffer* imageBuffer, MediaTime presentationTime)
    : m_ImageBuffer(imageBuffer)
    , m_PresentationTime(presentationTime)
{
    if (m_ImageBuffer != nullptr)
        m_ImageBuffer->Retain();
    s_LiveSampleBuffers.fetch_add(1);
}

SampleBuffer::~SampleBuffer()
{
    if (m_ImageBuffer != nullptr)
        m_ImageBuffer->Release();
    s_LiveSampleBuffers.fetch_sub(1);
}

void SampleBuffer::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void SampleBuffer::Release()
{
    // fetch_sub returns the old value, so 1 means the count is now zero.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int SampleBuffer::LiveCount()
{
    return s_LiveSampleBuffers.load();
}
