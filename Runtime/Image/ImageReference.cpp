/*
 * Builds views over pixel memory, cuts smaller views out of them and reads single pixels as
 * floats. The constructor decides whether a view keeps the pointer it is given, so a sub-image
 * clipped to nothing loses its data through the same test as a bad size or format.
 */
#include "Runtime/Image/ImageReference.h"

#include "Runtime/Image/ImagePixelAccess.h"

#include <algorithm>

ImageReference::ImageReference(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* data)
    : m_Format(format)
    , m_Width(width)
    , m_Height(height)
    , m_RowBytes(rowBytes)
    , m_Data(static_cast<uint8_t*>(data))
{
    if (width < 1 || height < 1 || !IsImageFormat(format))
        m_Data = nullptr;
}

bool ImageReference::IsImageFormat(TextureFormat format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) ||
        (format >= kTexFormatRGBA4444 && format <= kTexFormatPacked16) || format == kTexFormatRGBFloat ||
        format == kTexFormatABGR32;
}

ImageReference ImageReference::GetSubImage(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    if (m_Data == nullptr)
        return ImageReference(0, 0, 0, m_Format, nullptr);
    // With m_Width 10, x = 8 and width = 5 give w = min(13, 10) - 8 = 2; x = 12 gives x0 = 10 and
    // w = 0.
    const int32_t x0 = x < 0 ? 0 : std::min(x, m_Width);
    const int32_t y0 = y < 0 ? 0 : std::min(y, m_Height);
    // 64-bit sums: a caller's huge size must clip, not wrap.
    const int32_t w = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(int64_t(x0) + width, m_Width) - x0));
    const int32_t h =
        static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(int64_t(y0) + height, m_Height) - y0));
    // The parent's row size stays: the rectangle's next row is still one full parent row away.
    return ImageReference(w, h, m_RowBytes, m_Format, GetRowPtr(y0) + static_cast<intptr_t>(x0) * GetBytesPerPixel(m_Format));
}

ColorRGBAf ImageReference::GetPixel(int32_t x, int32_t y) const
{
    if (m_Data == nullptr)
        return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    return ReadPixelFloat(GetRowPtr(y) + static_cast<intptr_t>(x) * GetBytesPerPixel(m_Format), m_Format);
}
