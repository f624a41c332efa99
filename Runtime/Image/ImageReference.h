#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Image/TextureFormat.h"

#include <cstdint>

enum BlitMode : int32_t
{
    kBlitModeCopy = 0, // no scaling: the overlapping top-left area is copied or converted
    kBlitModePoint = 1,
    kBlitModeBilinear = 2,
    kBlitModeHighQuality = 3, // cubic resampling, alpha-weighted
};

// ClearImage flags.
enum : int32_t
{
    kClearImageColor = 1,
    kClearImageAlpha = 2,
};

// A non-owning view of a rectangle of pixels; copied by value. Only uncompressed image formats
// with a non-empty size keep their data pointer, so every pixel operation may test data alone:
// a view without data makes every operation on it do nothing. Row 0 is the first in memory
// (the bottom row of a texture).
class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int32_t width, int32_t height, int32_t rowBytes, TextureFormat format, void* data);

    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Data; }
    uint8_t* GetRowPtr(int32_t y) const { return m_Data + static_cast<intptr_t>(y) * m_RowBytes; }

    // A rectangle of this view sharing its memory, clipped to it. A negative origin moves to 0
    // without shortening the size asked for.
    ImageReference GetSubImage(int32_t x, int32_t y, int32_t width, int32_t height) const;

    // Pixel of an in-range position of an uncompressed view.
    ColorRGBAf GetPixel(int32_t x, int32_t y) const;

    void BlitImage(const ImageReference& source, BlitMode mode = kBlitModeCopy);
    // Places source with its first pixel at (x, y), clipped to both views, converting only.
    void BlitImageAt(int32_t x, int32_t y, const ImageReference& source);
    void FlipImageY();
    void ClearImage(const ColorRGBA32& color, int32_t flags = kClearImageColor | kClearImageAlpha);

    static bool IsImageFormat(TextureFormat format);

protected:
    TextureFormat m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Data = nullptr;
};

// Fills levels 1 .. n-1 of the chain whose level 0 is at data (n = CalculateMipCount).
void CreateMipMaps(uint8_t* data, int32_t width, int32_t height, int32_t depth, TextureFormat format);
