/*
 * Encodes an image as PNG into a byte array, or into a file by way of one. EncodeImageToPNG first
 * brings the image to RGB24 or RGBA32, then hands it to one of two writers: libpng row by row, or
 * a writer that filters the whole picture into the buffer of a PngFrameEncoder and has it
 * deflated. Both start with the last row in memory, which turns a bottom-up image into PNG's
 * top-down order.
 */
#include "Runtime/Image/Decoders/PngEncoder.h"

#include "Runtime/Image/Decoders/PngFrameEncoder.h"

#include "Runtime/Image/Image.h"
#include "Runtime/Serialization/Files/FileOperations.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <png.h>

namespace
{
const char* const kPngEncoderVersionText = "1.6.10";

void PngWriteCallback(png_structp png, png_bytep data, png_size_t count)
{
    dynamic_array<uint8_t>& bytes = *static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
    const size_t size = bytes.size();
    // Growing by at least half keeps many small writes from reallocating each time: 4000 bytes
    // plus 200 at capacity 4096 reserves 6144.
    if (size + count > bytes.capacity())
        bytes.reserve(std::max(size + count, bytes.capacity() + bytes.capacity() / 2));
    bytes.resize_uninitialized(size + count);
    memcpy(bytes.data() + size, data, count);
}

// The bytes go to memory, so there is nothing to flush.
void PngFlushCallback(png_structp) { }

int FilterMask(PngRowFilter filter)
{
    switch (filter)
    {
    case PngRowFilter::kNone:
        return PNG_FILTER_NONE;
    case PngRowFilter::kSub:
        return PNG_FILTER_SUB;
    case PngRowFilter::kUp:
        return PNG_FILTER_UP;
    case PngRowFilter::kPaeth:
        return PNG_FILTER_PAETH;
    case PngRowFilter::kAdaptive:
        break;
    }
    return PNG_ALL_FILTERS;
}

// Kept out of EncodeImageToPNG so that no object with a destructor lives across the jump.
bool WritePng(const ImageReference& image, dynamic_array<uint8_t>& bytes, const PngEncodeSettings& settings)
{
    png_structp png = png_create_write_struct(kPngEncoderVersionText, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng errors from here on land in this branch; the bytes already appended stay in the
    // array.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, &PngWriteCallback, &PngFlushCallback);
    png_set_compression_level(png, settings.compressionLevel);
    png_set_compression_strategy(png, settings.compressionStrategy);
    // Adaptive leaves libpng's own filter choice in place.
    if (settings.rowFilter != PngRowFilter::kAdaptive)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, FilterMask(settings.rowFilter));
    const bool rgb = image.GetFormat() == kTexFormatRGB24;
    png_set_IHDR(png, info, image.GetWidth(), image.GetHeight(), 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t r = image.GetHeight() - 1; r >= 0; --r)
        png_write_row(png, image.GetRowPtr(r));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
uint8_t PaethPredictor(int a, int b, int c)
{
    // Picks the neighbour closest to a + b - c, and ties must go to a, then b, because a PNG
    // reader repeats the same choice. For a = 10, b = 20, c = 12, p is 18 and the distances 8, 2
    // and 6 pick b.
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row as PNG stores it: the filter byte, then the row filtered against its left neighbour
// pixel (`channels` bytes back) and the row above (null for the first).
void FilterRow(PngRowFilter filter, const uint8_t* row, const uint8_t* above, size_t size, int channels, uint8_t* out)
{
    // Neighbours come from the unfiltered rows, and bytes outside the image count as zero.
    // Differences wrap modulo 256, so 5 - 10 is stored as 251.
    const size_t left = size_t(channels);
    switch (filter)
    {
    case PngRowFilter::kNone:
        out[0] = 0;
        std::memcpy(out + 1, row, size);
        return;
    case PngRowFilter::kSub:
        out[0] = 1;
        for (size_t i = 0; i < size; ++i)
            out[1 + i] = uint8_t(row[i] - (i >= left ? row[i - left] : 0));
        return;
    case PngRowFilter::kPaeth:
        out[0] = 4;
        for (size_t i = 0; i < size; ++i)
        {
            const int a = i >= left ? row[i - left] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = above != nullptr && i >= left ? above[i - left] : 0;
            out[1 + i] = uint8_t(row[i] - PaethPredictor(a, b, c));
        }
        return;
    case PngRowFilter::kAdaptive:
    case PngRowFilter::kUp:
        break;
    }
    // kAdaptive also ends up here and is written as Up; the first row has nothing above it, so it
    // is copied.
    out[0] = 2;
    if (above == nullptr)
        std::memcpy(out + 1, row, size);
    else
        for (size_t i = 0; i < size; ++i)
            out[1 + i] = uint8_t(row[i] - above[i]);
}

// The whole image filtered into one buffer and deflated in one call, then the chunks around it.
bool WritePngWithLibdeflate(
    const ImageReference& image, dynamic_array<uint8_t>& bytes, const PngEncodeSettings& settings)
{
    const int channels = image.GetFormat() == kTexFormatRGB24 ? 3 : 4;
    const uint32_t width = uint32_t(image.GetWidth());
    const uint32_t height = uint32_t(image.GetHeight());
    const size_t rowSize = size_t(width) * size_t(channels);
    PngFrameEncoder encoder(settings.compressionLevel, kMemTempAlloc);
    uint8_t* filtered = encoder.PrepareRows(width, height, channels);
    if (filtered == nullptr)
        return false;
    for (uint32_t r = 0; r < height; ++r)
    {
        // Rows go from the last in memory to the first, as libpng's path writes them.
        const uint8_t* row = image.GetRowPtr(int32_t(height - 1 - r));
        // The row above in the picture is the next one in memory: for height 4 and r = 1, row is 2
        // and above is 3.
        const uint8_t* above = r > 0 ? image.GetRowPtr(int32_t(height - r)) : nullptr;
        // Each row takes rowSize + 1 bytes, the extra one for its filter byte.
        FilterRow(settings.rowFilter, row, above, rowSize, channels, filtered + size_t(r) * (rowSize + 1));
    }
    return encoder.Deflate(bytes);
}
} // namespace

bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& bytes, const PngEncodeSettings& settings)
{
    if (image.GetImageData() == nullptr)
        return false;
    const TextureFormat target = HasAlphaTextureFormat(image.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24;
    Image converted;
    // converted is declared outside the branch so that source stays valid while the writers read
    // it.
    const ImageReference* source = &image;
    if (image.GetFormat() != target)
    {
        converted.ReformatImage(image.GetWidth(), image.GetHeight(), target);
        if (converted.GetImageData() == nullptr)
            return false;
        converted.BlitImage(image, kBlitModeCopy);
        source = &converted;
    }
    if (settings.deflater == PngDeflater::kLibdeflate)
        return WritePngWithLibdeflate(*source, bytes, settings);
    // Keeps a larger existing capacity and otherwise starts at 4096, which spares the callback its
    // first small reallocations.
    bytes.reserve(std::max<size_t>(bytes.capacity(), 4096));
    return WritePng(*source, bytes, settings) && !bytes.empty();
}

bool SaveImageToPNGFile(const ImageReference& image, const char* path, const PngEncodeSettings& settings)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // Encoding finishes before the file is touched, so a failed encode leaves it as it was.
    if (!EncodeImageToPNG(image, bytes, settings))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
