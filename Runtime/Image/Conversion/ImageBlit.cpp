/*
 * Copies, converts, scales, flips and clears images, and builds mip chains. BlitImage sorts each
 * request: high quality and float formats have their own functions, same-format copies move bytes,
 * and eight-bit formats are converted or resampled row by row. ScaleEightBit brings source rows
 * into a working format, samples them and converts the result for the destination if needed.
 * CreateMipMaps and BlitImageAt are built on BlitImage, so its silent returns on unsupported input
 * apply to them too.
 */
#include "Runtime/Image/Conversion/ImageBlit.h"

#include "Runtime/CoreServices/Containers/TempAllocGuard.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Image/Conversion/PixelConversion.h"
#include "Runtime/Image/Conversion/RowSamplers.h"

#include <algorithm>
#include <cstring>

namespace
{
void CopyOverlap(const ImageReference& d, const ImageReference& s)
{
    const int32_t rows = std::min(s.GetHeight(), d.GetHeight());
    const size_t bytes = size_t(std::min(s.GetWidth(), d.GetWidth())) * GetBytesPerPixel(s.GetFormat());
    // memmove allows the two rows to overlap in memory. Bytes after the shared width are left
    // alone.
    for (int32_t y = 0; y < rows; ++y)
        memmove(d.GetRowPtr(y), s.GetRowPtr(y), bytes);
}

void ConvertOverlap(const ImageReference& d, const ImageReference& s)
{
    const int32_t rows = std::min(s.GetHeight(), d.GetHeight());
    const int32_t count = std::min(s.GetWidth(), d.GetWidth());
    RowConversionPlan plan(s.GetFormat(), d.GetFormat());
    for (int32_t y = 0; y < rows; ++y)
        plan.Convert(s.GetRowPtr(y), d.GetRowPtr(y), count);
}

// Picks the format the samplers run in. Point sampling converts whichever rows are shorter: from
// 100 to 400 pixels it converts the 100-pixel source rows and can write the destination directly.
// Bilinear takes the first listed format that either side has, so RGB565 to RGB24 works in RGB24.
TextureFormat ChooseWorkingFormat(const ImageReference& d, const ImageReference& s, BlitMode mode)
{
    const TextureFormat sf = s.GetFormat();
    const TextureFormat df = d.GetFormat();
    TextureFormat working = kTexFormatARGB32;
    if (sf == df)
        working = sf;
    else if (mode == kBlitModePoint)
        working = d.GetWidth() >= s.GetWidth() ? df : sf;
    else
    {
        static constexpr TextureFormat kPreference[] = {kTexFormatARGB32, kTexFormatABGR32, kTexFormatBGRA32,
            kTexFormatRGBA32, kTexFormatRGB24, kTexFormatBGR24, kTexFormatRGB565, kTexFormatARGB4444,
            kTexFormatRGBA4444, kTexFormatAlpha8, kTexFormatLuminance8};
        for (TextureFormat candidate : kPreference)
            if (candidate == sf || candidate == df)
            {
                working = candidate;
                break;
            }
    }
    // Point samplers depend on the pixel size, bilinear ones on the format. ARGB32 is the fallback
    // because each eight-bit format has row converters to and from it.
    const bool hasSampler = mode == kBlitModePoint ? (IsEightBitFamilyFormat(working) || working == sf)
                                                   : GetBilinearRowSampler(working) != nullptr;
    return hasSampler ? working : kTexFormatARGB32;
}

// Source rows converted to the working format, at most two kept: consecutive destination rows
// mostly need the rows the previous one converted.
class ConvertedRowCache
{
public:
    ConvertedRowCache(const ImageReference& source, TextureFormat working, int32_t pixels, int32_t bytesPerPixel)
        : m_Source(source)
        , m_Plan(source.GetFormat(), working)
        , m_Direct(source.GetFormat() == working)
        , m_Buffer(m_Direct ? 0 : size_t(pixels + 1) * bytesPerPixel * 2)
        , m_SlotBytes(size_t(pixels + 1) * bytesPerPixel)
    {
    }

    // Converts row y only if neither slot holds it. The keep argument names the row whose pointer
    // the caller still needs, so its slot is not overwritten. With rows 3 and 4 cached, a request
    // for 5 that keeps 4 replaces 3.
    const uint8_t* Row(int32_t y, int32_t keep)
    {
        if (m_Direct)
            return m_Source.GetRowPtr(y);
        for (int k = 0; k < 2; ++k)
            if (m_Rows[k] == y)
                return Slot(k);
        const int k = m_Rows[0] == keep ? 1 : 0;
        m_Plan.Convert(m_Source.GetRowPtr(y), Slot(k), m_Source.GetWidth());
        m_Rows[k] = y;
        return Slot(k);
    }

private:
    uint8_t* Slot(int k) { return m_Buffer.As<uint8_t>() + k * m_SlotBytes; }

    // Held by reference, so the source view must outlive the cache. Members are initialised in
    // declaration order, and m_Buffer needs m_Direct before it.
    const ImageReference& m_Source;
    RowConversionPlan m_Plan;
    bool m_Direct;
    TempAllocGuard m_Buffer;
    size_t m_SlotBytes;
    // -1 matches no row, so both slots start empty.
    int32_t m_Rows[2] = {-1, -1};
};

void ScaleEightBit(const ImageReference& d, const ImageReference& s, BlitMode mode)
{
    const TextureFormat working = ChooseWorkingFormat(d, s, mode);
    const int32_t bpp = working == kTexFormatLuminance8 ? 1 : GetBytesPerPixel(working);
    const RowSampler sampler = mode == kBlitModePoint ? GetPointRowSampler(bpp) : GetBilinearRowSampler(working);
    if (sampler == nullptr)
        return;
    const bool sourceKnown = s.GetFormat() == working || IsEightBitFamilyFormat(s.GetFormat());
    const bool destinationKnown = d.GetFormat() == working || IsEightBitFamilyFormat(d.GetFormat());
    if (!sourceKnown || !destinationKnown)
        return; // a layout without converters (Packed16) cannot be resampled
    const int32_t pixels = std::max(s.GetWidth(), d.GetWidth());
    ConvertedRowCache rows(s, working, pixels, bpp);
    const bool destinationDirect = d.GetFormat() == working;
    RowConversionPlan toDestination(working, d.GetFormat());
    TempAllocGuard destinationRow(destinationDirect ? 0 : size_t(pixels + 1) * bpp);

    RowSampleJob job = {};
    job.count = d.GetWidth();
    job.sourceWidth = s.GetWidth();
    ComputeBlitSteps(mode, s.GetWidth(), d.GetWidth(), job.xStart, job.xStep);
    uint64_t y, yStep;
    ComputeBlitSteps(mode, s.GetHeight(), d.GetHeight(), y, yStep);
    const int32_t lastRow = s.GetHeight() - 1;
    for (int32_t row = 0; row < d.GetHeight(); ++row, y += yStep)
    {
        const int32_t sy = std::min<int32_t>(static_cast<int32_t>(y >> 16), lastRow);
        const int32_t sy1 = sy < lastRow ? sy + 1 : sy;
        job.yFraction = static_cast<uint32_t>(y & 0xFFFF);
        // Each call names the other row as the one to keep, so row0 stays valid while row1 is
        // fetched. Point mode has no second row and passes -1.
        job.row0 = rows.Row(sy, mode == kBlitModePoint ? -1 : sy1);
        job.row1 = mode == kBlitModePoint ? job.row0 : rows.Row(sy1, sy);
        job.destination = destinationDirect ? d.GetRowPtr(row) : destinationRow.As<uint8_t>();
        sampler(job);
        if (!destinationDirect)
            toDestination.Convert(destinationRow.As<uint8_t>(), d.GetRowPtr(row), d.GetWidth());
    }
}
} // namespace

// Both sizes must be at least 1, since they enter divisions and unsigned subtractions.
void ComputeBlitSteps(BlitMode mode, int32_t sourceSize, int32_t destinationSize, uint64_t& start, uint64_t& step)
{
    const uint64_t s = static_cast<uint64_t>(sourceSize);
    const uint64_t d = static_cast<uint64_t>(destinationSize);
    if (mode == kBlitModePoint)
    {
        // Samples at pixel centres: 4 to 2 gives a step of 2.0 and a start of 1.0, so it takes
        // pixels 1 and 3.
        step = (s << 16) / d;
        start = step / 2;
    }
    else if (d < s)
    {
        // Half a pixel comes off the start because bilinear weights are measured from the left
        // pixel's centre. The step is at least 1.0 here, so the unsigned start cannot wrap. 4 to 2
        // starts at 0.5 and blends pixels 0 and 1 equally.
        step = (s << 16) / d;
        start = step / 2 - 32768;
    }
    else
    {
        // Upscaling: the first destination pixel samples the first source pixel and, the step
        // being truncated, the last falls just short of the last source pixel.
        step = ((s << 16) - 65536) / (d > 1 ? d - 1 : 1);
        // 2 to 4 has a step of 21845 and positions 0, 21845, 43690 and 65535, the last one unit
        // short of pixel 1.
        start = 0;
    }
}

void ImageReference::BlitImage(const ImageReference& source, BlitMode mode)
{
    if (m_Data == nullptr || source.m_Data == nullptr || mode < kBlitModeCopy || mode > kBlitModeHighQuality)
        return;
    // Tested before the size check, so images of equal size are still filtered.
    if (mode == kBlitModeHighQuality)
    {
        BlitImageHighQuality(*this, source);
        return;
    }
    const bool sizesDiffer = m_Width != source.m_Width || m_Height != source.m_Height;
    const bool scale = mode != kBlitModeCopy && sizesDiffer;
    const bool convert = m_Format != source.m_Format;
    // A plain copy needs no converter, so it also serves formats that have none.
    if (!scale && !convert)
    {
        CopyOverlap(*this, source);
        return;
    }
    // Float formats must leave here, as the code below converts only within the eight-bit family.
    if (IsFloatFamilyFormat(m_Format) || IsFloatFamilyFormat(source.m_Format))
    {
        BlitImageFloatingPoint(*this, source, mode);
        return;
    }
    if (!scale)
    {
        if (IsEightBitFamilyFormat(m_Format) && IsEightBitFamilyFormat(source.m_Format))
            ConvertOverlap(*this, source);
        return;
    }
    ScaleEightBit(*this, source, mode);
}

void ImageReference::BlitImageAt(int32_t x, int32_t y, const ImageReference& source)
{
    if (m_Data == nullptr || source.m_Data == nullptr)
        return;
    // 64-bit sums keep x plus a width from overflowing. Placing a 4-pixel-wide source at x = -2
    // leaves left at 0 and right at 2, so two columns are copied, starting from source column 2.
    const int64_t left = std::max<int64_t>(0, x);
    const int64_t bottom = std::max<int64_t>(0, y);
    const int64_t right = std::min<int64_t>(m_Width, int64_t(x) + source.m_Width);
    const int64_t top = std::min<int64_t>(m_Height, int64_t(y) + source.m_Height);
    if (right <= left || top <= bottom)
        return;
    const int32_t w = static_cast<int32_t>(right - left);
    const int32_t h = static_cast<int32_t>(top - bottom);
    ImageReference target = GetSubImage(static_cast<int32_t>(left), static_cast<int32_t>(bottom), w, h);
    const ImageReference placed = source.GetSubImage(static_cast<int32_t>(left - x), static_cast<int32_t>(bottom - y), w, h);
    target.BlitImage(placed, kBlitModeCopy);
}

void ImageReference::FlipImageY()
{
    if (m_Data == nullptr)
        return;
    const size_t bytes = size_t(m_Width) * GetBytesPerPixel(m_Format);
    TempAllocGuard swap(bytes);
    // The loop stops at the middle: with 5 rows it swaps 0 with 4 and 1 with 3, and row 2 stays.
    for (int32_t k = 0; k < m_Height - 1 - k; ++k)
    {
        uint8_t* a = GetRowPtr(k);
        uint8_t* b = GetRowPtr(m_Height - 1 - k);
        memcpy(swap.Get(), a, bytes);
        memcpy(a, b, bytes);
        memcpy(b, swap.Get(), bytes);
    }
}

void ImageReference::ClearImage(const ColorRGBA32& color, int32_t flags)
{
    if (m_Data == nullptr)
        return;
    if (IsFloatFamilyFormat(m_Format))
    {
        RADIR_LOG_ERROR("Clearing float images not supported in player");
        return;
    }
    const TextureFormatDescriptor& desc = GetTextureFormatDescriptor(m_Format);
    uint32_t mask = 0;
    if (flags & kClearImageColor)
        mask |= uint32_t(desc.red.mask) | uint32_t(desc.green.mask) | uint32_t(desc.blue.mask);
    if (flags & kClearImageAlpha)
        mask |= uint32_t(desc.alpha.mask);
    // Keeps the component's top bits to fit the channel: 200 in a five-bit channel becomes 25. A
    // channel with no bits contributes nothing.
    const auto place = [](uint8_t component, const TextureFormatChannel& channel) -> uint32_t {
        if (channel.bits == 0)
            return 0;
        return (uint32_t(component >> (8 - channel.bits)) << channel.shift) & uint32_t(channel.mask);
    };
    const uint32_t value = place(color.r, desc.red) | place(color.g, desc.green) | place(color.b, desc.blue) |
        place(color.a, desc.alpha);
    const int32_t bpp = GetBytesPerPixel(m_Format);
    for (int32_t y = 0; y < m_Height; ++y)
    {
        uint8_t* p = GetRowPtr(y);
        for (int32_t x = 0; x < m_Width; ++x, p += bpp)
        {
            // Starts at zero so that bytes beyond bpp are defined. Bits outside the mask are put
            // back unchanged, so colour can be cleared without touching alpha.
            uint32_t pixel = 0;
            memcpy(&pixel, p, bpp); // little-endian pixel word
            pixel = (value & mask) | (pixel & ~mask);
            memcpy(p, &pixel, bpp);
        }
    }
}

// Writes each level straight after the one before, with no row padding, so data must have room for
// the whole chain. Each level is filtered from the previous one: 8x8 feeds 4x4, which feeds 2x2.
void CreateMipMaps(uint8_t* data, int32_t width, int32_t height, int32_t depth, TextureFormat format)
{
    const int32_t bpp = GetBytesPerPixel(format);
    if (data == nullptr || bpp == 0)
        return;
    const int32_t levels = CalculateMipCount(width, height, depth);
    int32_t w = width, h = height, d = depth;
    // One next-level slice for the odd slices of a volume; the first level's is the largest.
    TempAllocGuard slice(depth >= 2 ? size_t(std::max(1, w / 2)) * std::max(1, h / 2) * bpp + GetImagePaddingBytes() : 0);
    for (int32_t level = 0; level < levels - 1; ++level)
    {
        uint8_t* next = data + size_t(bpp) * w * h * d;
        const int32_t w2 = std::max(1, w / 2), h2 = std::max(1, h / 2), d2 = std::max(1, d / 2);
        const size_t sliceBytes = size_t(w) * h * bpp;
        const size_t nextSliceBytes = size_t(w2) * h2 * bpp;
        if (d < 2)
        {
            ImageReference(w2, h2, w2 * bpp, format, next).BlitImage(ImageReference(w, h, w * bpp, format, data), kBlitModeBilinear);
        }
        else
        {
            // Slices 2k and 2k + 1 make output slice k. Both exist because d2 is half of d rounded
            // down; with depth 5, slice 4 is not used.
            for (int32_t k = 0; k < d2; ++k)
            {
                uint8_t* out = next + k * nextSliceBytes;
                ImageReference outView(w2, h2, w2 * bpp, format, out);
                outView.BlitImage(ImageReference(w, h, w * bpp, format, data + 2 * k * sliceBytes), kBlitModeBilinear);
                ImageReference tempView(w2, h2, w2 * bpp, format, slice.Get());
                tempView.BlitImage(ImageReference(w, h, w * bpp, format, data + (2 * k + 1) * sliceBytes), kBlitModeBilinear);
                const uint8_t* t = slice.As<uint8_t>();
                // Averages byte by byte, rounding down: 10 and 13 give 11. The sum is an int, so
                // 255 + 255 does not wrap.
                for (size_t b = 0; b < nextSliceBytes; ++b)
                    out[b] = static_cast<uint8_t>((t[b] + out[b]) >> 1);
            }
        }
        data = next;
        w = w2;
        h = h2;
        d = d2;
    }
}
