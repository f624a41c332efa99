#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// A frame's pixels in memory, 32-bit BGRA, rows packed. Reference counted: made with one
// reference, given back by the last release to a small pool of recent sizes, as a decoder's
// buffer pool keeps them (a frame's pages are not faulted in anew for every frame). The pixels
// of a new buffer are not cleared. Retain, release and creation are thread-safe.
class PixelBuffer
{
public:
    static constexpr uint32_t kPixelFormat32BGRA = 0x42475241; // 'BGRA'

    // Null for a size of 0 or above 16384 on a side.
    static PixelBuffer* Create(int width, int height);
    void Retain();
    void Release();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    uint32_t PixelFormat() const { return kPixelFormat32BGRA; }
    size_t BytesPerRow() const { return size_t(m_Width) * 4; }
    uint8_t* Data() { return m_Pixels.get(); }
    const uint8_t* Data() const { return m_Pixels.get(); }

    // Pixel buffers alive in the process (tests check that nothing leaks).
    static int LiveCount();

private:
    PixelBuffer(int width, int height);
    ~PixelBuffer();

    std::atomic<int> m_References {1};
    int m_Width;
    int m_Height;
    std::unique_ptr<uint8_t[]> m_Pixels;
};
