/*
 * Resizes an image with cubic filters from stb_image_resize. BlitImageHighQuality picks one format
 * to filter in, preferring one that a side already has, converts the source to it if needed,
 * filters, and converts the result if the destination differs. The conversions go through
 * BlitImage in copy mode, so they never come back here.
 */
#include "Runtime/Image/Conversion/ImageBlit.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Image/Image.h"

// These must be defined before the library's include so that its work memory comes from the
// temporary allocator. Both macros use the same label, and the context, passed as nullptr below,
// is ignored.
#define STBIR_MALLOC(size, context) ((void)(context), MallocLabeled((size), 16, kMemTempAlloc, 0, "", __LINE__))
#define STBIR_FREE(pointer, context) ((void)(context), FreeLabeled((pointer), kMemTempAlloc))
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace
{
// The order is the priority: RGBA32 to RGB24 filters in RGB24, so alpha is dropped before
// filtering.
constexpr TextureFormat kResampleFormats[] = {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatBGR24, kTexFormatRGBA32,
    kTexFormatBGRA32, kTexFormatARGB32, kTexFormatRGBFloat, kTexFormatARGBFloat, kTexFormatRGBAFloat};

TextureFormat ChooseResampleFormat(TextureFormat sf, TextureFormat df)
{
    for (TextureFormat candidate : kResampleFormats)
        if (candidate == sf || candidate == df)
            return candidate;
    // Packed 16-bit formats are filtered in a format with eight bits per channel that holds all
    // their channels. The 4444 tests come first, so ARGB4444 to RGB565 keeps alpha until the final
    // conversion.
    if (sf == kTexFormatARGB4444 || df == kTexFormatARGB4444)
        return kTexFormatARGB32;
    if (sf == kTexFormatRGBA4444 || df == kTexFormatRGBA4444)
        return kTexFormatRGBA32;
    if (sf == kTexFormatRGB565 || df == kTexFormatRGB565)
        return kTexFormatRGB24;
    // No usable format: the caller then leaves the destination as it is.
    return 0;
}

// Both views in the same resampling format. Colour is weighted by alpha while filtering; the
// cubic B-spline where an axis grows, Mitchell where it shrinks.
void Resample(const ImageReference& d, const ImageReference& s)
{
    if (d.GetImageData() == nullptr || s.GetImageData() == nullptr)
        return; // a temporary image too large to allocate
    // The defaults fit RGBA32, BGRA32 and RGBAFloat, which keep alpha last.
    int channels = 4;
    int alpha = 3;
    switch (s.GetFormat())
    {
    case kTexFormatAlpha8: channels = 1; alpha = 0; break;
    case kTexFormatRGB24:
    case kTexFormatBGR24:
    case kTexFormatRGBFloat: channels = 3; alpha = STBIR_ALPHA_CHANNEL_NONE; break;
    case kTexFormatARGB32:
    case kTexFormatARGBFloat: alpha = 0; break;
    default: break;
    }
    const stbir_datatype type = IsFloatFormat(s.GetFormat()) ? STBIR_TYPE_FLOAT : STBIR_TYPE_UINT8;
    // An axis of unchanged length counts as growing, so it gets the B-spline too.
    const stbir_filter horizontal = d.GetWidth() >= s.GetWidth() ? STBIR_FILTER_CUBICBSPLINE : STBIR_FILTER_MITCHELL;
    const stbir_filter vertical = d.GetHeight() >= s.GetHeight() ? STBIR_FILTER_CUBICBSPLINE : STBIR_FILTER_MITCHELL;
    stbir_resize(s.GetImageData(), s.GetWidth(), s.GetHeight(), s.GetRowBytes(), d.GetImageData(), d.GetWidth(),
        d.GetHeight(), d.GetRowBytes(), type, channels, alpha, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, horizontal, vertical,
        STBIR_COLORSPACE_LINEAR, nullptr);
}
} // namespace

void BlitImageHighQuality(const ImageReference& d, const ImageReference& s)
{
    const TextureFormat r = ChooseResampleFormat(s.GetFormat(), d.GetFormat());
    if (r == 0)
        return;
    const bool sourceIn = s.GetFormat() == r;
    const bool destinationIn = d.GetFormat() == r;
    if (sourceIn && destinationIn)
    {
        Resample(d, s);
    }
    else if (sourceIn)
    {
        Image resampled(d.GetWidth(), d.GetHeight(), r);
        Resample(resampled, s);
        // BlitImage is not const but d is, so a temporary view of the same pixels does the
        // writing.
        ImageReference(d).BlitImage(resampled, kBlitModeCopy);
    }
    else if (destinationIn)
    {
        Image converted(s.GetWidth(), s.GetHeight(), r);
        converted.BlitImage(s, kBlitModeCopy);
        Resample(d, converted);
    }
    else
    {
        Image converted(s.GetWidth(), s.GetHeight(), r);
        converted.BlitImage(s, kBlitModeCopy);
        Image resampled(d.GetWidth(), d.GetHeight(), r);
        Resample(resampled, converted);
        ImageReference(d).BlitImage(resampled, kBlitModeCopy);
    }
}

#undef STBIR_MALLOC
#undef STBIR_FREE
#undef STB_IMAGE_RESIZE_IMPLEMENTATION
#undef STB_IMAGE_RESIZE_STATIC
