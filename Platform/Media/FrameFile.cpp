/*
 * Reads and writes a file of raw video frames: a fixed header, then records of equal size, each a
 * time followed by its pixels. Equal sizes let ReadFrame compute a frame's position without an
 * index. Open checks the header against the file's size before any frame is read, and the later
 * arithmetic relies on those checks.
 */
#include "Platform/Media/FrameFile.h"

#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/SampleBuffer.h"

#include <atomic>
#include <cstring>
#include <filesystem>

namespace
{
constexpr char kMagic[4] = {'R', 'V', 'F', '1'};
constexpr uint32_t kMaxSide = 16384;
std::atomic<uint64_t> s_FramesRead {0};

// Copies the value's bytes in the machine's own order; Get reads them back the same way and works
// at any alignment.
template<class T> void Put(std::vector<uint8_t>& out, T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template<class T> T Get(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

uint64_t FrameRecordSize(const FrameFileHeader& header)
{
    // A 2 x 2 frame takes 8 + 2 * 2 * 4 = 24 bytes. Widening the width first keeps the product in
    // 64 bits.
    return 8 + uint64_t(header.width) * header.height * 4;
}
} // namespace

std::unique_ptr<FrameFile> FrameFile::Open(const std::string& path)
{
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    // The minimum size keeps the subtraction further down from wrapping below zero.
    if (error || size < kHeaderSize)
        return nullptr;
    std::unique_ptr<FrameFile> file(new FrameFile);
    file->m_File.open(path, std::ios::binary);
    uint8_t bytes[kHeaderSize];
    if (!file->m_File.read(reinterpret_cast<char*>(bytes), kHeaderSize) || std::memcmp(bytes, kMagic, 4) != 0)
        return nullptr;
    FrameFileHeader& header = file->m_Header;
    header.width = Get<uint32_t>(bytes + 4);
    header.height = Get<uint32_t>(bytes + 8);
    header.frameCount = Get<uint32_t>(bytes + 12);
    header.timescale = Get<int32_t>(bytes + 16);
    header.audioTrackCount = Get<uint32_t>(bytes + 20);
    header.durationValue = Get<int64_t>(bytes + 24);
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide
        || header.timescale <= 0 || header.durationValue < 0)
        return nullptr;
    // At most 2^32 frames of at most 1 GiB each: the product fits 64 bits.
    if ((size - kHeaderSize) / FrameRecordSize(header) < header.frameCount)
        return nullptr;
    return file;
}

bool FrameFile::Write(const std::string& path, const FrameFileHeader& header, const std::vector<int64_t>& times,
    const std::vector<std::vector<uint8_t>>& pixels)
{
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    Put(out, header.width);
    Put(out, header.height);
    Put(out, header.frameCount);
    Put(out, header.timescale);
    Put(out, header.audioTrackCount);
    Put(out, header.durationValue);
    // Stops at the shorter list. The header's frame count is written as given, so it must match
    // the records, and each pixel block must be exactly width * height * 4 bytes or later frames
    // are found at the wrong place.
    for (size_t i = 0; i < times.size() && i < pixels.size(); ++i)
    {
        Put(out, times[i]);
        out.insert(out.end(), pixels[i].begin(), pixels[i].end());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    return bool(file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())));
}

SampleBuffer* FrameFile::ReadFrame(uint32_t index)
{
    if (index >= m_Header.frameCount)
        return nullptr;
    // A failed read leaves the stream in an error state in which seeking does nothing, so it is
    // cleared first.
    m_File.clear();
    m_File.seekg(std::streamoff(kHeaderSize + index * FrameRecordSize(m_Header)));
    uint8_t timeBytes[8];
    if (!m_File.read(reinterpret_cast<char*>(timeBytes), 8))
        return nullptr;
    PixelBuffer* pixels = PixelBuffer::Create(int(m_Header.width), int(m_Header.height));
    if (pixels == nullptr)
        return nullptr;
    // One read fills all rows, which relies on rows of width * 4 bytes, as FrameRecordSize counts
    // them.
    const size_t frameBytes = pixels->BytesPerRow() * size_t(pixels->Height());
    if (!m_File.read(reinterpret_cast<char*>(pixels->Data()), std::streamsize(frameBytes)))
    {
        pixels->Release();
        return nullptr;
    }
    SampleBuffer* sample = SampleBuffer::Create(pixels, MakeMediaTime(Get<int64_t>(timeBytes), m_Header.timescale));
    pixels->Release();
    // Counts across all open files; a frame that could not be read is not included.
    s_FramesRead.fetch_add(1);
    return sample;
}

uint64_t FrameFile::FramesReadTotal()
{
    return s_FramesRead.load();
}
