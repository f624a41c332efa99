#pragma once

#include "Platform/Media/MediaTime.h"

#include <atomic>

class PixelBuffer;

// One frame of a stream: its image buffer (retained) and its presentation time. Reference
// counted like the pixel buffer: made with one reference, freed by the last release.
class SampleBuffer
{
public:
    // Takes a reference of its own to the image buffer, which may be null.
    static SampleBuffer* Create(PixelBuffer* imageBuffer, MediaTime presentationTime);
    void Retain();
    void Release();

    PixelBuffer* ImageBuffer() const { return m_ImageBuffer; }
    MediaTime PresentationTime() const { return m_PresentationTime; }

    static int LiveCount();

private:
    SampleBuffer(PixelBuffer* imageBuffer, MediaTime presentationTime);
    ~SampleBuffer();

    std::atomic<int> m_References {1};
    PixelBuffer* m_ImageBuffer;
    MediaTime m_PresentationTime;
};
