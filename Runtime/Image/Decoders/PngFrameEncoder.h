#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

struct libdeflate_compressor;

// Encodes image after image as PNG, the whole filtered image deflated by libdeflate in one call.
// The compressor and the row and file buffers are kept between images, so an image no larger
// than an earlier one allocates nothing: the screenshot writers encode a frame every frame. One
// thread at a time.
class PngFrameEncoder
{
public:
    explicit PngFrameEncoder(int compressionLevel = 1, MemoryLabel label = kMemNewDelete);
    ~PngFrameEncoder();
    PngFrameEncoder(const PngFrameEncoder&) = delete;
    PngFrameEncoder& operator=(const PngFrameEncoder&) = delete;

    // The rows of a width x height image of `channels` (3: RGB, 4: RGBA) bytes a pixel as PNG
    // stores them, for the caller to fill: each row its filter byte and then its bytes, top row
    // first, with one spare byte after the last row. Null for an empty image.
    uint8_t* PrepareRows(uint32_t width, uint32_t height, int channels);
    // Deflates the prepared rows into `bytes` as a whole PNG file. False when deflating fails.
    bool Deflate(dynamic_array<uint8_t>& bytes);

    // RGBA32 rows, bottom row first and `rowBytes` apart, as an upright RGB file without row
    // filters (the alpha dropped), converted straight into the rows; the file is GetBytes().
    bool EncodeRGBA32AsRGB24(const uint8_t* rgba, int width, int height, int rowBytes);
    const dynamic_array<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    int m_Level;
    libdeflate_compressor* m_Compressor = nullptr;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int m_Channels = 0;
    dynamic_array<uint8_t> m_Rows;
    dynamic_array<uint8_t> m_Bytes;
};
