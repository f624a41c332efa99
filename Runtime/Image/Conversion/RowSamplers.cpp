/*
 * Fills one destination row by stepping a 16.16 position along the source, either copying the
 * pixel under it or blending four neighbours from two rows. The two getters pick a function by
 * pixel size or by format, and the caller runs it with one RowSampleJob per row. Nothing is kept
 * between calls. Pixels are written in the source's own layout, so a change of format is a
 * separate step.
 */
#include "Runtime/Image/Conversion/RowSamplers.h"

#include <cstring>

namespace
{
inline uint32_t RightNeighbour(uint32_t index, int32_t width)
{
    return index + 1 < static_cast<uint32_t>(width) ? index + 1 : index;
}

// Rounds each position down to a pixel: with xStart 0x8000 and xStep 0x18000 the positions 0.5,
// 2.0 and 3.5 copy pixels 0, 2 and 3.
template<int Bytes> void PointSampleRow(const RowSampleJob& job)
{
    uint8_t* out = job.destination;
    const uint32_t last = static_cast<uint32_t>(job.sourceWidth - 1);
    uint64_t x = job.xStart;
    for (int32_t j = 0; j < job.count; ++j, x += job.xStep, out += Bytes)
    {
        uint32_t index = static_cast<uint32_t>(x >> 16);
        // Positions past the end repeat the last pixel. This relies on sourceWidth being at least
        // 1.
        index = index > last ? last : index;
        memcpy(out, job.row0 + static_cast<size_t>(index) * Bytes, Bytes);
    }
}

// Channels that are whole bytes: 8-bit weights.
template<int Bytes> void BilinearSampleBytes(const RowSampleJob& job)
{
    uint8_t* out = job.destination;
    const uint32_t fy = job.yFraction >> 8;
    uint64_t x = job.xStart;
    for (int32_t j = 0; j < job.count; ++j, x += job.xStep, out += Bytes)
    {
        // Only the right neighbour is held inside the row; i0 itself must already be below
        // sourceWidth.
        const uint32_t i0 = static_cast<uint32_t>(x >> 16);
        const uint32_t i1 = RightNeighbour(i0, job.sourceWidth);
        const uint32_t fx = static_cast<uint32_t>(x >> 8) & 255;
        const uint8_t* a0 = job.row0 + static_cast<size_t>(i0) * Bytes;
        const uint8_t* b0 = job.row0 + static_cast<size_t>(i1) * Bytes;
        // The second row is read even when yFraction is 0, so row1 must point at a full row there
        // too.
        const uint8_t* a1 = job.row1 + static_cast<size_t>(i0) * Bytes;
        const uint8_t* b1 = job.row1 + static_cast<size_t>(i1) * Bytes;
        for (int c = 0; c < Bytes; ++c)
        {
            // The two weights add up to 256, so equal inputs come back unchanged. Inputs 100 and
            // 200 with fx 64 give (100 * 192 + 200 * 64) >> 8 = 125.
            const uint32_t t0 = (a0[c] * (256 - fx) + b0[c] * fx) >> 8;
            const uint32_t t1 = (a1[c] * (256 - fx) + b1[c] * fx) >> 8;
            out[c] = static_cast<uint8_t>((t0 * (256 - fy) + t1 * fy) >> 8);
        }
    }
}

inline uint32_t LoadPixelWord(const uint8_t* row, uint32_t index)
{
    uint16_t v;
    // Copied bytewise because a row need not be aligned to 2 bytes.
    memcpy(&v, row + static_cast<size_t>(index) * 2, 2);
    return v;
}

// 16-bit words of bit fields: each field filtered with weights of WeightBits bits.
template<int WeightBits, int FieldCount> void BilinearSampleFields(const RowSampleJob& job, const int (&shifts)[FieldCount],
    const uint32_t (&masks)[FieldCount])
{
    constexpr uint32_t W = 1u << WeightBits;
    uint8_t* out = job.destination;
    const uint32_t fy = job.yFraction >> (16 - WeightBits);
    uint64_t x = job.xStart;
    for (int32_t j = 0; j < job.count; ++j, x += job.xStep, out += 2)
    {
        const uint32_t i0 = static_cast<uint32_t>(x >> 16);
        const uint32_t i1 = RightNeighbour(i0, job.sourceWidth);
        const uint32_t fx = static_cast<uint32_t>(x & 0xFFFF) >> (16 - WeightBits);
        const uint32_t p00 = LoadPixelWord(job.row0, i0), p01 = LoadPixelWord(job.row0, i1);
        const uint32_t p10 = LoadPixelWord(job.row1, i0), p11 = LoadPixelWord(job.row1, i1);
        uint32_t result = 0;
        for (int f = 0; f < FieldCount; ++f)
        {
            const int s = shifts[f];
            const uint32_t m = masks[f];
            // Fields are isolated before weighting so that no carry reaches a neighbouring field.
            // With 5 weight bits, 10 and 20 at the half-way point give (10 * 16 + 20 * 16) >> 5 =
            // 15.
            const uint32_t t0 = (((p00 >> s) & m) * (W - fx) + ((p01 >> s) & m) * fx) >> WeightBits;
            const uint32_t t1 = (((p10 >> s) & m) * (W - fx) + ((p11 >> s) & m) * fx) >> WeightBits;
            result |= (((t0 * (W - fy) + t1 * fy) >> WeightBits) & m) << s;
        }
        const uint16_t word = static_cast<uint16_t>(result);
        memcpy(out, &word, 2);
    }
}

void BilinearSampleRGB565(const RowSampleJob& job)
{
    static constexpr int kShifts[3] = {11, 5, 0};
    static constexpr uint32_t kMasks[3] = {31, 63, 31};
    BilinearSampleFields<5, 3>(job, kShifts, kMasks);
}

void BilinearSample4444(const RowSampleJob& job)
{
    static constexpr int kShifts[4] = {12, 8, 4, 0};
    static constexpr uint32_t kMasks[4] = {15, 15, 15, 15};
    BilinearSampleFields<4, 4>(job, kShifts, kMasks);
}
} // namespace

RowSampler GetPointRowSampler(int32_t bytesPerPixel)
{
    switch (bytesPerPixel)
    {
    case 1: return &PointSampleRow<1>;
    case 2: return &PointSampleRow<2>;
    case 3: return &PointSampleRow<3>;
    case 4: return &PointSampleRow<4>;
    default: return nullptr;
    }
}

RowSampler GetBilinearRowSampler(TextureFormat format)
{
    switch (format)
    {
    // Formats are grouped by field layout alone: channels are filtered independently, so their
    // order does not matter.
    case kTexFormatLuminance8:
    case kTexFormatAlpha8:
        return &BilinearSampleBytes<1>;
    case kTexFormatRGB565:
        return &BilinearSampleRGB565;
    case kTexFormatRGB24:
    case kTexFormatBGR24:
        return &BilinearSampleBytes<3>;
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
        return &BilinearSample4444;
    case kTexFormatARGB32:
    case kTexFormatABGR32:
    case kTexFormatBGRA32:
    case kTexFormatRGBA32:
        return &BilinearSampleBytes<4>;
    default:
        return nullptr;
    }
}
