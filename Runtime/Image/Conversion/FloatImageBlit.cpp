/*
 * Blits images when the source, the destination or both hold float or half pixels.
 * BlitImageFloatingPoint picks the route: unscaled blits convert the shared corner row by row, and
 * scaled ones run through ScaleFloatImage, which needs the same format on both sides. When one
 * side is an eight-bit format, a temporary image in the float side's format sits between the two
 * steps, so filtering happens in floats in either direction.
 */
#include "Runtime/Image/Conversion/ImageBlit.h"

#include "Runtime/CoreServices/Containers/TempAllocGuard.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Image/Conversion/PixelConversion.h"
#include "Runtime/Image/Image.h"

#include <algorithm>
#include <cstring>

namespace
{
// Same format, four floats per pixel, bilinear in 32-bit floats. Logs and leaves the
// destination unchanged for anything else.
bool ScaleFloatImage(const ImageReference& d, const ImageReference& s)
{
    if (s.GetFormat() != d.GetFormat())
    {
        RADIR_LOG_ERROR("Bilinear floating-point blitter is not supported for different pixel formats");
        return false;
    }
    if (GetBytesPerPixel(s.GetFormat()) != 16)
    {
        RADIR_LOG_ERROR("Bilinear floating-point blitter is only supported for RGBA float formats");
        return false;
    }
    uint64_t xStart, xStep, y, yStep;
    ComputeBlitSteps(kBlitModeBilinear, s.GetWidth(), d.GetWidth(), xStart, xStep);
    ComputeBlitSteps(kBlitModeBilinear, s.GetHeight(), d.GetHeight(), y, yStep);
    const int32_t lastRow = s.GetHeight() - 1;
    const uint32_t lastColumn = static_cast<uint32_t>(s.GetWidth() - 1);
    for (int32_t row = 0; row < d.GetHeight(); ++row, y += yStep)
    {
        // The 16.16 position splits into a source row and, in its low 16 bits, the weight of the
        // row after it. Shrinking 4 rows to 2 gives positions 0.5 and 2.5, so rows 0 and 1 are
        // averaged, then rows 2 and 3. At the last row r1 repeats r0, which keeps the read inside
        // the image.
        const int32_t r0 = std::min<int32_t>(static_cast<int32_t>(y >> 16), lastRow);
        const int32_t r1 = r0 < lastRow ? r0 + 1 : r0;
        const float* row0 = reinterpret_cast<const float*>(s.GetRowPtr(r0));
        const float* row1 = reinterpret_cast<const float*>(s.GetRowPtr(r1));
        float* out = reinterpret_cast<float*>(d.GetRowPtr(row));
        const float fy = static_cast<float>(y & 0xFFFF) * (1.0f / 65536.0f);
        uint64_t x = xStart;
        for (int32_t j = 0; j < d.GetWidth(); ++j, x += xStep, out += 4)
        {
            const uint32_t i0 = std::min(static_cast<uint32_t>(x >> 16), lastColumn);
            const uint32_t i1 = i0 < lastColumn ? i0 + 1 : i0;
            const float fx = static_cast<float>(x & 0xFFFF) * (1.0f / 65536.0f);
            // All four channels are treated alike, so RGBA and ARGB float layouts both work
            // without reordering.
            for (int c = 0; c < 4; ++c)
            {
                const float top = row0[i0 * 4 + c] * (1.0f - fx) + row0[i1 * 4 + c] * fx;
                const float bottom = row1[i0 * 4 + c] * (1.0f - fx) + row1[i1 * 4 + c] * fx;
                out[c] = top * (1.0f - fy) + bottom * fy;
            }
        }
    }
    return true;
}

void ConvertFloatOverlap(const ImageReference& d, const ImageReference& s)
{
    const int32_t rows = std::min(s.GetHeight(), d.GetHeight());
    const int32_t count = std::min(s.GetWidth(), d.GetWidth());
    const TextureFormat sf = s.GetFormat();
    const TextureFormat df = d.GetFormat();
    const bool sourceFloat = IsFloatFamilyFormat(sf);
    const bool destinationFloat = IsFloatFamilyFormat(df);
    // Both formats need row converters; any other pair leaves the destination untouched.
    if ((!sourceFloat && !IsEightBitFamilyFormat(sf)) || (!destinationFloat && !IsEightBitFamilyFormat(df)))
        return;
    // One ARGB32 row, the meeting point between float and eight-bit formats. The spare pixel keeps
    // the size above zero when count is 0.
    TempAllocGuard hub(size_t(count + 1) * 4);
    uint8_t* argb = hub.As<uint8_t>();
    for (int32_t y = 0; y < rows; ++y)
    {
        const uint8_t* from = s.GetRowPtr(y);
        uint8_t* to = d.GetRowPtr(y);
        if (sourceFloat && destinationFloat)
            ConvertFloatRow(from, sf, to, df, count);
        else if (sourceFloat)
        {
            // An ARGB32 destination is written directly; other formats take a second step from the
            // scratch row.
            ConvertFloatRowToARGB32(from, sf, df == kTexFormatARGB32 ? to : argb, count);
            if (df != kTexFormatARGB32)
                ConvertRowFromARGB32(argb, to, df, count);
        }
        else
        {
            if (sf != kTexFormatARGB32)
                ConvertRowToARGB32(from, sf, argb, count);
            ConvertARGB32RowToFloat(sf == kTexFormatARGB32 ? from : argb, to, df, count);
        }
    }
}
} // namespace

void BlitImageFloatingPoint(const ImageReference& d, const ImageReference& s, BlitMode mode)
{
    // Copy mode never scales: with different sizes it converts only the overlapping corner.
    const bool scale = mode != kBlitModeCopy && (s.GetWidth() != d.GetWidth() || s.GetHeight() != d.GetHeight());
    if (!scale)
    {
        ConvertFloatOverlap(d, s);
        return;
    }
    const bool sourceFloat = IsFloatFamilyFormat(s.GetFormat());
    const bool destinationFloat = IsFloatFamilyFormat(d.GetFormat());
    if (sourceFloat && destinationFloat)
    {
        ScaleFloatImage(d, s);
        return;
    }
    if (sourceFloat)
    {
        // Scale in the source's format, then convert down.
        Image scaled(d.GetWidth(), d.GetHeight(), s.GetFormat());
        // If the allocation or the scaling fails, the destination keeps its old pixels.
        if (scaled.GetImageData() != nullptr && ScaleFloatImage(scaled, s))
            ConvertFloatOverlap(d, scaled);
        return;
    }
    // Convert up first, then scale in the destination's format.
    Image converted(s.GetWidth(), s.GetHeight(), d.GetFormat());
    if (converted.GetImageData() == nullptr)
        return;
    // The temporary has the source's size and the destination's format, so this call changes only
    // the format and the next only the size.
    ConvertFloatOverlap(converted, s);
    ScaleFloatImage(d, converted);
}
