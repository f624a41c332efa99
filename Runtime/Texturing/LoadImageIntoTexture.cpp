/*
 * Decodes PNG or JPEG bytes straight into a texture's own pixels. The first byte picks the
 * decoder, the storage is made anew if it does not fit the picture, and a failure at any step
 * leads to the fallback image. The uploading variant then rebuilds the mip maps and sends the
 * result to the device.
 */
#include "Runtime/Texturing/LoadImageIntoTexture.h"

#include "Runtime/Image/Decoders/FallbackImage.h"
#include "Runtime/Image/Decoders/JpegDecoder.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cstring>
#include <memory>

namespace
{
// Re-creates the texture's data for the picture when its size or format differ; the decoder
// overwrites every pixel, so the new data is not filled first.
bool PrepareTextureForImage(Texture2D& texture, TextureFormat format, int width, int height, ImageReference& view)
{
    // Read before InitTexture replaces the data, so that the mip-map choice carries over to the
    // new data.
    const bool mipMaps = texture.HasMipMap();
    const SharedTextureData* data = texture.GetTextureData();
    const bool sameSize = data != nullptr && data->GetWidth() == width && data->GetHeight() == height;
    // A texture without data has sameSize false, which ends the test before data is dereferenced.
    if (!sameSize || data->GetFormat() != format || data->GetImageCount() != 1)
    {
        const int flags = (mipMaps ? Texture2D::kMipMapFlag : 0) | Texture2D::kNoFillFlag;
        if (!texture.InitTexture(width, height, format, flags, 1, -1, nullptr))
            return false;
    }
    return texture.GetWritableImageReference(0, 0, view);
}

bool DecodeImageIntoTexture(Texture2D& texture, ImageDecoder& decoder, const void* bytes, size_t size,
    TextureFormat format)
{
    decoder.SetMemorySource(bytes, size);
    // Checked before the size is used, so bytes refused at this point leave the texture's data as
    // it was.
    if (decoder.HasFailed())
        return false;
    ImageReference view;
    if (!PrepareTextureForImage(texture, format, decoder.GetWidth(), decoder.GetHeight(), view))
        return false;
    decoder.Decode(view.GetImageData(), view.GetRowBytes(), true, view.GetFormat());
    // A failure during decoding may leave part of a picture behind; answering false makes the
    // caller replace it with the fallback.
    return !decoder.HasFailed();
}
} // namespace

bool LoadImageIntoTexture(Texture2D& texture, const void* bytes, size_t size, bool compress, bool markNonReadable)
{
    (void)compress; // no compressor: the picture keeps its decoded format rather than garbage blocks
    // Comes before decoding, which writes directly into the texture's data.
    texture.MakeTextureDataUnique();
    bool decoded = false;
    if (bytes != nullptr && size != 0)
    {
        // JPEG files start with 0xFF and PNG files with 0x89. One byte is only a hint; the decoder
        // still judges the rest.
        const uint8_t first = *static_cast<const uint8_t*>(bytes);
        if (first == 0xFF)
        {
            JpegDecoder decoder;
            decoded = DecodeImageIntoTexture(texture, decoder, bytes, size, kTexFormatRGB24);
        }
        else if (first == 0x89)
        {
            PngDecoder decoder;
            decoded = DecodeImageIntoTexture(texture, decoder, bytes, size, kTexFormatARGB32);
        }
    }
    // Bytes no decoder takes still load: the texture shows the question mark.
    if (!decoded)
    {
        // Made in exactly the size and format of the built-in image, since the copy below takes
        // all its bytes unconverted.
        if (!texture.InitTexture(kFallbackImageSize, kFallbackImageSize, kTexFormatRGB24, 0, 1, -1, nullptr))
            return false;
        std::memcpy(texture.GetTextureData()->GetPixels(), kFallbackImageRGB24, sizeof(kFallbackImageRGB24));
    }
    // Done last, as the pixels had to be writable until here.
    if (markNonReadable)
    {
        texture.m_IsReadable = false;
        texture.MarkDataDiscarded();
    }
    return true;
}

bool LoadImageIntoTextureAndUpload(
    Texture2D& texture, const void* bytes, size_t size, bool compress, bool markNonReadable)
{
    if (!LoadImageIntoTexture(texture, bytes, size, compress, markNonReadable))
        return false;
    // Read after loading, which may have changed the format. Block-compressed data skips the mip
    // rebuild; for the others it must precede the upload.
    const TextureFormat format = texture.GetTextureFormat();
    if (format < kTexFormatDXT1 || format > kTexFormatDXT5)
        texture.RebuildMipMap();
    texture.UploadTexture(false);
    return true;
}
