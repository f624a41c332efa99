// Texture2D's pixel reads and writes on its CPU data.
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Image/ImagePixelAccess.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureLevelCopy.h"

namespace
{
const char* const kNotReadableText
    = "Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
      "readable in the Texture Import Settings.";

// Integer division drops the remainder, so with multiple 4 a value of 5 gives 8 / 4 * 4 = 8, while
// 8 gives 11 / 4 * 4 = 8. Expects a positive multiple.
int32_t RoundUpToMultiple(int32_t value, int32_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}
} // namespace

// Decides by the data itself: it must exist and have a non-zero width and height. m_IsReadable has
// no say in the result and only picks the message when there is no data.
bool Texture2D::CheckReadable() const
{
    if (m_TexData != nullptr && m_TexData->GetWidth() != 0 && m_TexData->GetHeight() != 0)
        return true;
    CoreString message;
    if (m_TexData != nullptr)
        message = FormatString("Texture '%s' is degenerate (dimensions %dx%d)", GetName(), m_TexData->GetWidth(),
            m_TexData->GetHeight());
    else if (m_IsReadable)
        message = FormatString("Texture '%s' has no data", GetName());
    else
        message = FormatString(kNotReadableText, GetName());
    LogMessageOnce(message.c_str(), kLogModeError, GetInstanceID());
    return false;
}

bool Texture2D::GetWritableImageReference(int image, int level, ImageReference& view)
{
    if (m_TexData == nullptr)
        return false;
    // The data may be shared with other holders, so it is made unique before a view for writing is
    // handed out; otherwise a write would show up in their images too. This happens even if the
    // view is then refused.
    MakeTextureDataUnique();
    return m_TexData->GetImageReference(image, level, view);
}

// Writes to level 0 of the CPU data. Nothing here uploads or rebuilds mip levels, so both stay as
// they were until the caller applies the change.
void Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable())
        return;
    if (image < 0 || image >= GetImageCount())
    {
        RADIR_LOG_ERROR_OBJECT(
            FormatString("SetPixel called on an undefined image (valid values are 0 - %d", GetImageCount() - 1).c_str(),
            GetInstanceID());
        return;
    }
    ImageReference view;
    if (GetWritableImageReference(image, 0, view))
    {
        ::SetPixel(view, x, y, m_TextureSettings.m_WrapMode, color);
        return;
    }
    // The view was refused, and the format only decides which error is logged: compressed pixels
    // are stored in blocks and cannot be set one at a time.
    if (IsCompressedTextureFormat(GetTextureFormat()))
        RADIR_LOG_ERROR_OBJECT(
            "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats",
            GetInstanceID());
    else
        RADIR_LOG_ERROR_OBJECT("Unable to retrieve image reference", GetInstanceID());
}

// Each failure returns opaque white, so a caller cannot tell it from a white pixel by the result
// alone. Sampling reads level 0 of the chosen image with the texture's wrap mode, and as it only
// reads, shared data need not be made unique.
ColorRGBAf Texture2D::GetPixelBilinear(int image, float u, float v) const
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable())
        return white;
    if (image < 0 || image >= GetImageCount())
    {
        RADIR_LOG_ERROR_OBJECT(
            FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d", GetImageCount() - 1)
                .c_str(),
            GetInstanceID());
        return white;
    }
    const uint8_t* data = m_TexData->GetLevelData(image, 0);
    if (data == nullptr)
        return white;
    return ::GetPixelBilinear(data, m_TexData->GetWidth(), m_TexData->GetHeight(), m_TexData->GetFormat(),
        m_TextureSettings.m_WrapMode, u, v);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int level, ColorRGBAf* destination, int image) const
{
    // An empty rectangle succeeds before any check, even on a texture without data, and leaves the
    // destination untouched.
    if (width == 0 || height == 0)
        return true;
    if (!CheckReadable())
        return false;
    // Checked before the level is used to look up data and sizes below.
    if (level < 0 || level >= m_TexData->GetMipCount())
    {
        RADIR_LOG_ERROR_OBJECT("Invalid mip level", GetInstanceID());
        return false;
    }
    if (image < 0 || image >= GetImageCount())
    {
        RADIR_LOG_ERROR_OBJECT(
            FormatString("GetPixels called on an undefined image (valid values are 0 - %d", GetImageCount() - 1).c_str(),
            GetInstanceID());
        return false;
    }
    const uint8_t* data = m_TexData->GetLevelData(image, level);
    if (data == nullptr)
        return false;
    // The level's own size is passed, so the rectangle is in pixels of that level, not of level 0:
    // in a 64 pixel wide texture, level 2 is 16 pixels wide.
    return ::GetPixels(data, m_TexData->GetLevelWidth(level), m_TexData->GetLevelHeight(level), m_TexData->GetFormat(),
        x, y, width, height, destination);
}

// Reads a level of image 0 as RGBA32 in one of two ways: formats that offer an image view are
// converted by a blit, compressed ones are decoded. The count is in pixels, and a buffer larger
// than needed is accepted. Missing data returns false without a message.
bool Texture2D::GetPixels32(int level, ColorRGBA32* destination, int count) const
{
    if (m_TexData == nullptr)
        return false;
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0)
    {
        RADIR_LOG_ERROR_OBJECT(FormatString("GetPixels32 called on a degenerate image (dimensions %dx%d)",
                                   m_TexData->GetWidth(), m_TexData->GetHeight())
                                   .c_str(),
            GetInstanceID());
        return false;
    }
    // Logs and returns false, so both paths can return its result directly.
    auto bufferTooSmall = [count](int width, int height) {
        RADIR_LOG_ERROR(FormatString("GetPixels32 failed: insufficent pixel buffer size (%d), must be at least %d x %d",
            count, width, height)
                .c_str());
        return false;
    };
    const int width = m_TexData->GetLevelWidth(level);
    const int height = m_TexData->GetLevelHeight(level);
    ImageReference view;
    if (m_TexData->GetImageReference(0, level, view))
    {
        if (int64_t(count) < int64_t(width) * height)
            return bufferTooSmall(width, height);
        // Wraps the caller's buffer as an image with four bytes a pixel and no row padding, so the
        // blit converts straight into it.
        ImageReference target(width, height, width * 4, kTexFormatRGBA32, destination);
        target.BlitImage(view, kBlitModeCopy);
        return true;
    }
    const TextureFormat format = m_TexData->GetFormat();
    if (!IsCompressedTextureFormat(format))
        return false;
    const uint8_t* data = m_TexData->GetLevelData(0, level);
    if (data == nullptr)
        return false;
    // Small levels of a block format still hold a whole block. With a minimum of 4, a 2x2 level is
    // padded to 4x4, so the buffer needs 16 pixels, not 4.
    const int minimum = GetMinimumImageDimension(format);
    const int paddedWidth = std::max(width, minimum);
    const int paddedHeight = std::max(height, minimum);
    if (int64_t(count) < int64_t(paddedWidth) * paddedHeight)
        return bufferTooSmall(paddedWidth, paddedHeight);
    const size_t levelBytes = m_TexData->GetLevelBytesInImage(0, level);
    // A format the decoder lacks reports failure instead of leaving the buffer as it was.
    if (paddedWidth % minimum == 0 && paddedHeight % minimum == 0)
        return DecompressNativeTextureFormat(format, width, height, data, levelBytes, paddedWidth, paddedHeight,
            reinterpret_cast<uint8_t*>(destination));
    // Reached when the padded size is no multiple of the block size. With a minimum of 4, a 6x6
    // level decodes to 8x8, which is 64 pixels, while the caller's buffer need only hold 36, so
    // the decoder writes to a scratch image first.
    Image decoded(RoundUpToMultiple(paddedWidth, minimum), RoundUpToMultiple(paddedHeight, minimum), kTexFormatRGBA32);
    if (!DecompressNativeTextureFormat(format, width, height, data, levelBytes, decoded.GetWidth(),
            decoded.GetHeight(), decoded.GetImageData()))
        return false;
    ImageReference target(paddedWidth, paddedHeight, paddedWidth * 4, kTexFormatRGBA32, destination);
    // Scratch rows can be longer than the caller's, 8 pixels against 6 in that case, so the
    // sub-image is blitted instead of copying the memory in one piece.
    target.BlitImage(decoded.GetSubImage(0, 0, paddedWidth, paddedHeight), kBlitModeCopy);
    return true;
}

// Replaces a whole level of image 0 on the CPU. A missing level view, as for compressed data, or a
// wrong count returns silently.
void Texture2D::SetPixels32(int level, const ColorRGBA32* source, int count)
{
    ImageReference view;
    if (!GetWritableImageReference(0, level, view))
        return;
    // Unlike GetPixels32, the count must match exactly: a 64x32 level takes 2048 colors and no
    // more.
    if (int64_t(count) != int64_t(view.GetWidth()) * view.GetHeight())
        return;
    // The image type takes a writable pointer, hence the const_cast; the colors are only the
    // source of the blit.
    ImageReference colors(
        view.GetWidth(), view.GetHeight(), view.GetWidth() * 4, kTexFormatRGBA32, const_cast<ColorRGBA32*>(source));
    view.BlitImage(colors, kBlitModeCopy);
}

void Texture2D::ReadPixels(int image, int sourceX, int sourceY, int width, int height, int destinationX,
    int destinationY, bool flip, bool rebuildMipMaps)
{
    // Only the corner of the destination has to lie inside the texture; a rectangle reaching past
    // the far edges is clipped further down.
    if (destinationX < 0 || destinationY < 0 || destinationX >= GetDataWidth() || destinationY >= GetDataHeight())
    {
        RADIR_LOG_ERROR_OBJECT("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        RADIR_LOG_ERROR_OBJECT("Negative read pixels rectangle width|height", GetInstanceID());
        return;
    }
    GfxDevice& device = *GetGfxDevice();
    // Logs the error but carries on with the read, unlike the other checks here, which return.
    if (!device.IsInsideFrame() && device.GetActiveRenderColorSurface(0) == device.GetBackBufferColorSurface())
        RADIR_LOG_ERROR_OBJECT(
            "ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
            GetInstanceID());
    if (image < 0 || image >= GetImageCount())
    {
        RADIR_LOG_ERROR_OBJECT(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d",
                                   image, GetImageCount() - 1)
                                   .c_str(),
            GetInstanceID());
        return;
    }
    const TextureFormat format = GetTextureFormat();
    const int renderer = device.GetRenderer();
    // Alpha8 is accepted only on these three renderers; elsewhere it ends in the unsupported
    // format error.
    const bool alphaReadable = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x
        || renderer == kGfxRendererMetal;
    if (format != kTexFormatRGB24 && format != kTexFormatARGB32 && format != kTexFormatARGBFloat
        && format != kTexFormatRGBAHalf && format != kTexFormatRGBAFloat
        && !(format == kTexFormatAlpha8 && alphaReadable))
    {
        RADIR_LOG_ERROR_OBJECT(
            "Unsupported texture format for ReadPixels - needs to be ARGB32, RGB24, RGBAFloat or RGBAHalf",
            GetInstanceID());
        return;
    }
    // Taken after the checks above, so a refused call does not make a private copy of shared data.
    ImageReference view;
    if (!GetWritableImageReference(image, 0, view))
    {
        RADIR_LOG_ERROR_OBJECT("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    if (sourceX < 0)
    {
        width += sourceX;
        sourceX = 0;
    }
    if (sourceY < 0)
    {
        height += sourceY;
        sourceY = 0;
    }
    // Clips to the texture's far edges: with a width of 64 and destinationX 48, a request for 32
    // columns reads 16.
    width = std::min(width, GetDataWidth() - destinationX);
    height = std::min(height, GetDataHeight() - destinationY);
    device.ReadbackImage(view, sourceX, sourceY, width, height, destinationX, destinationY);
    if (flip)
    {
        // Only the rectangle just read is flipped; pixels around it keep their place.
        ImageReference area = view.GetSubImage(destinationX, destinationY, width, height);
        area.FlipImageY();
    }
    // Comes last, so the smaller levels are built from the flipped pixels.
    if (rebuildMipMaps && HasMipMap())
        RebuildMipMap();
}

bool Texture2D::ExtractImage(ImageReference& destination, int blitMode) const
{
    // Works from the CPU data alone, so a texture living only on the device fails here.
    if (m_TexData == nullptr)
    {
        RADIR_LOG_ERROR_OBJECT("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return BlitLevelToImage(*m_TexData, destination, blitMode, true, 0);
}
