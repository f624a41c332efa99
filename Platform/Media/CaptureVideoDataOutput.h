#pragma once

#include "Platform/Media/MediaTime.h"

#include <cstdint>
#include <functional>
#include <memory>

class SampleBuffer;

// A session's frame output. Frames go to the delegate through the main queue
// (Platform/AppKit/MainQueue), retained until then; a frame whose output is gone, or whose
// delegate was cleared, by the time the queue runs is dropped. Made shared (std::make_shared).
class CaptureVideoDataOutput : public std::enable_shared_from_this<CaptureVideoDataOutput>
{
public:
    using Delegate = std::function<void(SampleBuffer* sample)>;

    void SetAlwaysDiscardsLateVideoFrames(bool discard) { m_DiscardsLateFrames = discard; }
    bool AlwaysDiscardsLateVideoFrames() const { return m_DiscardsLateFrames; }
    void SetMinFrameDuration(MediaTime duration) { m_MinFrameDuration = duration; }
    MediaTime MinFrameDuration() const { return m_MinFrameDuration; }
    void SetVideoPixelFormat(uint32_t format) { m_PixelFormat = format; }
    uint32_t VideoPixelFormat() const { return m_PixelFormat; }
    // The delegate is called on the main queue; null drops frames.
    void SetSampleBufferDelegateOnMainQueue(Delegate delegate) { m_Delegate = std::move(delegate); }

    void Output(SampleBuffer* sample);

private:
    Delegate m_Delegate;
    MediaTime m_MinFrameDuration = MediaTimeInvalid();
    uint32_t m_PixelFormat = 0;
    bool m_DiscardsLateFrames = false;
};
