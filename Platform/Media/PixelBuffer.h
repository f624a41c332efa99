#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// A frame's pixels in memory, 32-bit BGRA, rows packed. Reference counted: made with one
// reference, freed by the last release. Retain and release are thread-safe.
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
    uint8_t* Data() { return m_Pixels.data(); }
    const uint8_t* Data() const { return m_Pixels.data(); }

    // Pixel buffers alive in the process (tests check that nothing leaks).
    static int LiveCount();

private:
    PixelBuffer(int width, int height);
    ~PixelBuffer();

    std::atomic<int> m_References {1};
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
};
