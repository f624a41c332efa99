/*
 * Builds a PNG file in memory from prepared rows, deflating them in a single libdeflate call.
 * PrepareRows records the size and hands out the row buffer, the caller or EncodeRGBA32AsRGB24
 * fills it, and Deflate wraps the compressed rows in the signature and the IHDR, IDAT and IEND
 * chunks. PrepareRows has to succeed before Deflate, which takes the size and channel count from
 * it. The compressor is created by the first Deflate that needs it and then kept.
 */
#include "Runtime/Image/Decoders/PngFrameEncoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <libdeflate.h>

namespace
{
void AppendBigEndian(dynamic_array<uint8_t>& bytes, uint32_t value)
{
    const uint8_t be[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    bytes.insert(bytes.end(), be, be + 4);
}

// Closes the chunk whose length word starts at `start`: its length and the CRC of type and data.
void FinishChunk(dynamic_array<uint8_t>& bytes, size_t start)
{
    // The 8 is the length word plus the type. IHDR starts at 8 and ends at 29, so 29 - 8 - 8 gives
    // its 13 data bytes.
    const size_t dataSize = bytes.size() - start - 8;
    const uint32_t size = uint32_t(dataSize);
    const uint8_t be[4] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
    std::memcpy(bytes.data() + start, be, 4);
    AppendBigEndian(bytes, libdeflate_crc32(0, bytes.data() + start + 4, dataSize + 4));
}

// The zero length is a placeholder that FinishChunk overwrites, so callers note bytes.size()
// before calling this.
void StartChunk(dynamic_array<uint8_t>& bytes, const char (&type)[5])
{
    AppendBigEndian(bytes, 0);
    bytes.insert(bytes.end(), type, type + 4);
}
} // namespace

PngFrameEncoder::PngFrameEncoder(int compressionLevel, MemoryLabel label)
    : m_Level(std::clamp(compressionLevel, 1, 12))
    , m_Rows(label)
    , m_Bytes(label)
{
}

PngFrameEncoder::~PngFrameEncoder()
{
    if (m_Compressor != nullptr)
        libdeflate_free_compressor(m_Compressor);
}

uint8_t* PngFrameEncoder::PrepareRows(uint32_t width, uint32_t height, int channels)
{
    if (width == 0 || height == 0 || (channels != 3 && channels != 4))
        return nullptr;
    m_Width = width;
    m_Height = height;
    m_Channels = channels;
    // Uninitialized, so the caller has to write the filter bytes as well. A 2 x 2 RGB image takes
    // (2 * 3 + 1) * 2 + 1 = 15 bytes.
    m_Rows.resize_uninitialized((size_t(width) * size_t(channels) + 1) * height + 1);
    return m_Rows.data();
}

bool PngFrameEncoder::Deflate(dynamic_array<uint8_t>& bytes)
{
    if (m_Width == 0)
        return false;
    if (m_Compressor == nullptr)
        m_Compressor = libdeflate_alloc_compressor(m_Level);
    if (m_Compressor == nullptr)
        return false;
    const size_t rowsSize = m_Rows.size() - 1;
    const size_t bound = libdeflate_zlib_compress_bound(m_Compressor, rowsSize);
    bytes.clear();
    // The 64 covers the 57 bytes around the deflated data: signature 8, IHDR 25, IDAT framing 12,
    // IEND 12.
    bytes.reserve(bound + 64);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes.insert(bytes.end(), kSignature, kSignature + 8);
    size_t start = bytes.size();
    StartChunk(bytes, "IHDR");
    AppendBigEndian(bytes, m_Width);
    AppendBigEndian(bytes, m_Height);
    const uint8_t header[5] = {8, uint8_t(m_Channels == 3 ? 2 : 6), 0, 0, 0};
    bytes.insert(bytes.end(), header, header + 5);
    FinishChunk(bytes, start);
    start = bytes.size();
    StartChunk(bytes, "IDAT");
    const size_t dataAt = bytes.size();
    bytes.resize_uninitialized(dataAt + bound);
    const size_t deflated
        = libdeflate_zlib_compress(m_Compressor, m_Rows.data(), rowsSize, bytes.data() + dataAt, bound);
    if (deflated == 0)
        return false;
    // Trimmed to the real size before FinishChunk, which derives the chunk length from
    // bytes.size().
    bytes.resize_uninitialized(dataAt + deflated);
    FinishChunk(bytes, start);
    start = bytes.size();
    StartChunk(bytes, "IEND");
    FinishChunk(bytes, start);
    return true;
}

bool PngFrameEncoder::EncodeRGBA32AsRGB24(const uint8_t* rgba, int width, int height, int rowBytes)
{
    if (rgba == nullptr || width <= 0 || height <= 0 || rowBytes < width * 4)
        return false;
    uint8_t* rows = PrepareRows(uint32_t(width), uint32_t(height), 3);
    const size_t stride = size_t(width) * 3 + 1;
    for (int r = 0; r < height; ++r)
    {
        const uint8_t* from = rgba + size_t(height - 1 - r) * size_t(rowBytes);
        uint8_t* to = rows + size_t(r) * stride;
        // The filter byte, then a word per pixel whose fourth byte the next pixel overwrites;
        // a row's last pixel spills onto the next row's filter byte, written after it, or onto
        // the spare byte.
        to[0] = 0;
        ++to;
        int x = 0;
        // Four pixels a step as two words: under the address sanitizer each access is checked
        // on its own, and the per-pixel copies were most of a frame-writing play's encoding.
        if constexpr (std::endian::native == std::endian::little)
            for (; x + 4 <= width; x += 4)
            {
                uint64_t pixels[2];
                std::memcpy(pixels, from + size_t(x) * 4, sizeof(pixels));
                // R0 G0 B0 stay in place, R1 G1 B1 move down a byte over A0, and R2 G2 fill the
                // top two bytes; the second word takes B2 and R3 G3 B3.
                const uint64_t low = (pixels[0] & 0xFFFFFFu) | (pixels[0] >> 8 & 0xFFFFFF000000u) | (pixels[1] << 48);
                const uint32_t high = uint32_t(pixels[1] >> 16 & 0xFFu) | uint32_t(pixels[1] >> 24 & 0xFFFFFF00u);
                std::memcpy(to + size_t(x) * 3, &low, sizeof(low));
                std::memcpy(to + size_t(x) * 3 + 8, &high, sizeof(high));
            }
        // Finishes the last zero to three pixels, or the whole row on a big-endian host: a width
        // of 6 leaves pixels 4 and 5.
        for (; x < width; ++x)
            std::memcpy(to + size_t(x) * 3, from + size_t(x) * 4, 4);
    }
    return Deflate(m_Bytes);
}
