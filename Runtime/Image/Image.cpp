/*
 * Manages the pixel buffer of an owning image and provides two helpers for padding pixels and
 * copying compressed blocks. Allocate sets the size, format and row stride first and then tries to
 * get a buffer, so an image can have a size and still have null data. FreeBuffer has to run before
 * Allocate on an image that holds a buffer, because Allocate overwrites the pointer. Moves and
 * ResizeImage hand a buffer over by copying the pointer and clearing it in the source, which
 * leaves one owner to free it.
 */
#include "Runtime/Image/Image.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// Footprint rule of a reformat: rows plus one pixel.
int64_t ImageFootprint(int32_t width, int32_t height, TextureFormat format)
{
    return int64_t(width) * GetBytesPerPixel(format) * height + GetBytesPerPixel(format);
}
} // namespace

Image::Image(int32_t width, int32_t height, TextureFormat format)
{
    Allocate(width, height, format);
}

Image::~Image()
{
    FreeBuffer();
}

Image::Image(Image&& other) noexcept
    : ImageReference(other)
{
    // The base copy shares the pointer, so it is cleared here to keep the other image's destructor
    // from freeing the buffer. The other image keeps its size and format.
    other.m_Data = nullptr;
}

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other)
    {
        // The old buffer goes first, because the base assignment overwrites the pointer to it.
        FreeBuffer();
        static_cast<ImageReference&>(*this) = other;
        other.m_Data = nullptr;
    }
    return *this;
}

void Image::Allocate(int32_t width, int32_t height, TextureFormat format)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = ::GetRowBytes(width, format);
    m_Data = nullptr;
    if (width < 1 || height < 1 || !IsImageFormat(format))
        return;
    // Sizes come from files and scripts: a buffer that cannot be addressed with 31-bit row
    // offsets is refused (the image stays without data) instead of wrapping.
    const int64_t bytes = int64_t(width) * GetBytesPerPixel(format) * height + GetImagePaddingBytes();
    if (int64_t(width) * GetBytesPerPixel(format) > std::numeric_limits<int32_t>::max() ||
        bytes > std::numeric_limits<int32_t>::max())
        return;
    m_Data = static_cast<uint8_t*>(MallocLabeled(static_cast<size_t>(bytes), 16, kMemNewDelete, 0, "", __LINE__));
}

void Image::FreeBuffer()
{
    if (m_Data != nullptr)
        FreeLabeled(m_Data, kMemNewDelete);
    m_Data = nullptr;
}

void Image::ReformatImage(int32_t width, int32_t height, TextureFormat format, bool exactSize)
{
    // The footprint comes from the current layout, not from what was allocated. Going from 64 x 64
    // to 32 x 32 RGBA32 keeps the buffer (16388 >= 4100 bytes), but going back to 64 x 64
    // allocates a new one.
    const int64_t oldFootprint = ImageFootprint(m_Width, m_Height, m_Format);
    const int64_t newFootprint = ImageFootprint(width, height, format);
    const bool valid = width >= 1 && height >= 1 && IsImageFormat(format);
    // A buffer is kept only when there is one and the new layout may hold data at all.
    const bool keep = m_Data != nullptr && valid &&
        (exactSize ? oldFootprint == newFootprint : oldFootprint >= newFootprint);
    if (keep)
    {
        m_Format = format;
        m_Width = width;
        m_Height = height;
        m_RowBytes = ::GetRowBytes(width, format);
        return;
    }
    FreeBuffer();
    Allocate(width, height, format);
}

void Image::SetImage(const ImageReference& source, bool exactSize)
{
    if (&source == this)
        return;
    ReformatImage(source.GetWidth(), source.GetHeight(), source.GetFormat(), exactSize);
    BlitImage(source, kBlitModeCopy);
}

void Image::ResizeImage(int32_t width, int32_t height, TextureFormat format, BlitMode mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    // The pixels are resampled into a second image, as the old buffer is the source of the blit
    // and has to live until it is done.
    Image resized(width, height, format);
    resized.BlitImage(*this, mode);
    FreeBuffer();
    m_Format = resized.m_Format;
    m_Width = resized.m_Width;
    m_Height = resized.m_Height;
    m_RowBytes = resized.m_RowBytes;
    m_Data = resized.m_Data;
    // Without this the destructor of resized would free the buffer this image has just taken over.
    resized.m_Data = nullptr;
}

void PadImageEdges(ImageReference& image, int32_t usedWidth, int32_t usedHeight)
{
    uint8_t* data = image.GetImageData();
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    if (data == nullptr || usedWidth < 1 || usedHeight < 1 || usedWidth > width || usedHeight > height)
        return;
    const int32_t bpp = GetBytesPerPixel(image.GetFormat());
    for (int32_t r = 0; r < usedHeight; ++r)
    {
        uint8_t* row = image.GetRowPtr(r);
        // The last used pixel of the row is repeated to the right: with 3 of 5 columns used,
        // columns 3 and 4 copy column 2.
        const uint8_t* edge = row + (usedWidth - 1) * bpp;
        for (int32_t c = usedWidth; c < width; ++c)
            memcpy(row + c * bpp, edge, bpp);
    }
    // Sixteen bytes hold the widest pixel handled here, four 32-bit floats.
    uint8_t corner[16];
    memcpy(corner, image.GetRowPtr(usedHeight - 1) + (usedWidth - 1) * bpp, bpp);
    const uint8_t* lastUsedRow = image.GetRowPtr(usedHeight - 1);
    for (int32_t r = usedHeight; r < height; ++r)
    {
        uint8_t* row = image.GetRowPtr(r);
        // Rows below the used ones repeat the last used row, and their right part repeats its last
        // used pixel.
        memcpy(row, lastUsedRow, static_cast<size_t>(usedWidth) * bpp);
        for (int32_t c = usedWidth; c < width; ++c)
            memcpy(row + c * bpp, corner, bpp);
    }
}

void CopyCompressedBlocks(TextureFormat format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight,
    uint8_t* destination, int32_t destinationWidth, int32_t destinationHeight, bool clearRest)
{
    int32_t blockBytes = 16;
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC1_RGB:
    case kTexFormatATC_RGB:
    case kTexFormatEAC_R11:
    case kTexFormatEAC_R11_SIGNED:
    case kTexFormatETC2_RGB8:
    case kTexFormatETC2_RGB8A1:
        blockBytes = 8;
        break;
    default:
        break;
    }
    const int32_t side = IsASTCFormat(format) ? GetASTCBlockSize(format) : 4;
    // Rounded up, since a partly covered block is still stored whole: a height of 10 with 4 x 4
    // blocks gives 3 block rows.
    const int32_t blockRows = (sourceHeight + side - 1) / side;
    const int32_t destinationBlockRows = (destinationHeight + side - 1) / side;
    const size_t sourceRowBytes = size_t((sourceWidth + side - 1) / side) * blockBytes;
    const size_t destinationRowBytes = size_t((destinationWidth + side - 1) / side) * blockBytes;
    // The smaller row limits the copy, so a narrower destination drops the blocks on the right.
    // DXT1 from width 10 to width 16 copies 24 bytes of each 32-byte row.
    const size_t copyBytes = std::min(sourceRowBytes, destinationRowBytes);
    for (int32_t r = 0; r < blockRows && r < destinationBlockRows; ++r)
    {
        uint8_t* row = destination + r * destinationRowBytes;
        memcpy(row, source + r * sourceRowBytes, copyBytes);
        if (clearRest)
            memset(row + copyBytes, 0, destinationRowBytes - copyBytes);
    }
    if (clearRest)
        for (int32_t r = blockRows; r < destinationBlockRows; ++r)
            memset(destination + r * destinationRowBytes, 0, destinationRowBytes);
}
