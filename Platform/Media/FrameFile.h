#pragma once

#include "Platform/Media/MediaTime.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class SampleBuffer;

// The movie files of this machine: raw BGRA frames standing in for decoded video, written by
// tests. Little-endian: "RVF1", width, height, frame count (uint32 each), timescale (int32), audio
// track count (uint32), duration value (int64); then per frame its presentation time value (int64)
// and width * height * 4 bytes of pixels, rows top first.
struct FrameFileHeader
{
    uint32_t width;
    uint32_t height;
    uint32_t frameCount;
    int32_t timescale;
    uint32_t audioTrackCount;
    int64_t durationValue;
};

class FrameFile
{
public:
    static constexpr size_t kHeaderSize = 32;

    // Null for a missing file, a bad header, an impossible size (0 or above 16384 on a side, no
    // timescale) or a file shorter than its frames.
    static std::unique_ptr<FrameFile> Open(const std::string& path);
    // Tests: frames of `header` sizes, one presentation time value per frame.
    static bool Write(const std::string& path, const FrameFileHeader& header, const std::vector<int64_t>& times,
        const std::vector<std::vector<uint8_t>>& pixels);

    const FrameFileHeader& Header() const { return m_Header; }
    MediaTime Duration() const { return MakeMediaTime(m_Header.durationValue, m_Header.timescale); }
    // A new sample buffer of frame `index` (the caller releases it); null past the end or when
    // the file cannot be read.
    SampleBuffer* ReadFrame(uint32_t index);
    // Frames read by every frame file of the process (tests tell reads from cached answers).
    static uint64_t FramesReadTotal();

private:
    FrameFile() = default;
    std::ifstream m_File;
    FrameFileHeader m_Header {};
};
