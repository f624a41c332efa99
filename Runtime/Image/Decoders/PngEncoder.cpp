#include "Runtime/Image/Decoders/PngEncoder.h"

#include "Runtime/Image/Image.h"
#include "Runtime/Serialization/Files/FileOperations.h"

#include <algorithm>
#include <cstring>

#include <png.h>

namespace
{
const char* const kPngEncoderVersionText = "1.6.10";

void PngWriteCallback(png_structp png, png_bytep data, png_size_t count)
{
    dynamic_array<uint8_t>& bytes = *static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
    const size_t size = bytes.size();
    if (size + count > bytes.capacity())
        bytes.reserve(std::max(size + count, bytes.capacity() + bytes.capacity() / 2));
    bytes.resize_uninitialized(size + count);
    memcpy(bytes.data() + size, data, count);
}

void PngFlushCallback(png_structp)
{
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
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, &PngWriteCallback, &PngFlushCallback);
    png_set_compression_level(png, settings.compressionLevel);
    if (settings.upFilterOnly)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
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
} // namespace

bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& bytes, const PngEncodeSettings& settings)
{
    if (image.GetImageData() == nullptr)
        return false;
    const TextureFormat target = HasAlphaTextureFormat(image.GetFormat()) ? kTexFormatRGBA32 : kTexFormatRGB24;
    Image converted;
    const ImageReference* source = &image;
    if (image.GetFormat() != target)
    {
        converted.ReformatImage(image.GetWidth(), image.GetHeight(), target);
        if (converted.GetImageData() == nullptr)
            return false;
        converted.BlitImage(image, kBlitModeCopy);
        source = &converted;
    }
    bytes.reserve(std::max<size_t>(bytes.capacity(), 4096));
    return WritePng(*source, bytes, settings) && !bytes.empty();
}

bool SaveImageToPNGFile(const ImageReference& image, const char* path, const PngEncodeSettings& settings)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (!EncodeImageToPNG(image, bytes, settings))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
