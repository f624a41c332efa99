#pragma once

#include "Runtime/Image/ImageReference.h"

// An ImageReference that owns its buffer: rowBytes · height + 16 bytes, 16-byte aligned, label
// "NewDelete". The spare bytes let the bilinear samplers read one pixel past a row.
class Image : public ImageReference
{
public:
    Image() = default;
    Image(int32_t width, int32_t height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;

    // Size and format change; the contents become undefined. The buffer is kept when it is
    // large enough (or, with exactSize, exactly as large).
    void ReformatImage(int32_t width, int32_t height, TextureFormat format, bool exactSize = false);
    // Becomes a copy of source: size, format and pixels.
    void SetImage(const ImageReference& source, bool exactSize = false);
    // Size and format change; the contents are resampled with the blit mode.
    void ResizeImage(int32_t width, int32_t height, TextureFormat format, BlitMode mode);

private:
    void Allocate(int32_t width, int32_t height, TextureFormat format);
    void FreeBuffer();
};

// Fills the part of image outside the used rectangle from its border pixels.
void PadImageEdges(ImageReference& image, int32_t usedWidth, int32_t usedHeight);
// Copies whole block rows of compressed data into a wider block grid.
void CopyCompressedBlocks(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
    uint8_t* destination, int32_t destinationWidth, int32_t destinationHeight, bool clearRest);
