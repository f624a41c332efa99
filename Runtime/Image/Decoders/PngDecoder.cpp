/*
 * Reads PNG pictures through libpng and converts them to four 8-bit channels. ReadHeader creates
 * the library structures and stops after the info chunks, so Decode can still choose
 * transformations before any row is read. Errors, including those raised here with png_error, jump
 * to the setjmp of the running method, which destroys the structures and marks the decoder failed.
 */
#include "Runtime/Image/Decoders/PngDecoder.h"

#include "Runtime/CoreServices/Containers/TempAllocGuard.h"

#include <png.h>

namespace
{
// The version text the decoder and the encoder were written against (any 1.6 library).
const char* const kPngVersionText = "1.6.10";

void PngReadCallback(png_structp png, png_bytep destination, png_size_t count)
{
    ImageDecoder* decoder = static_cast<ImageDecoder*>(png_get_io_ptr(png));
    // png_error does not return, so libpng never goes on with a partly filled buffer.
    if (decoder->ReadBytes(destination, count) < count)
        png_error(png, "Read Error");
}
} // namespace

PngDecoder::~PngDecoder()
{
    DestroyState();
}

void PngDecoder::DestroyState()
{
    if (m_Png == nullptr)
        return;
    png_structp png = static_cast<png_structp>(m_Png);
    png_infop info = static_cast<png_infop>(m_Info);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    m_Png = nullptr;
    m_Info = nullptr;
}

void PngDecoder::ReadHeader()
{
    if (m_Failed)
        return;
    png_structp png = png_create_read_struct(kPngVersionText, nullptr, nullptr, nullptr);
    if (png == nullptr)
    {
        MarkFailed();
        return;
    }
    m_Png = png;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        DestroyState();
        MarkFailed();
        return;
    }
    m_Info = info;
    if (setjmp(png_jmpbuf(png)))
    {
        DestroyState();
        MarkFailed();
        return;
    }
    // Cast first, because PngReadCallback turns the untyped pointer back into exactly this base
    // type.
    png_set_read_fn(png, static_cast<ImageDecoder*>(this), &PngReadCallback);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!AcceptSize(width, height))
        png_error(png, "Image too large");
    m_Width = static_cast<int32_t>(width);
    m_Height = static_cast<int32_t>(height);
}

void PngDecoder::Decode(uint8_t* pixels, int32_t rowBytes, bool flip, TextureFormat format)
{
    if (m_Failed || m_Png == nullptr)
        return;
    if (pixels == nullptr || rowBytes < m_Width * 4 ||
        (format != kTexFormatBGRA32 && format != kTexFormatARGB32 && format != kTexFormatRGBA32))
    {
        DestroyState();
        MarkFailed();
        return;
    }
    png_structp png = static_cast<png_structp>(m_Png);
    png_infop info = static_cast<png_infop>(m_Info);
    // Allocated before the jump point: a longjmp must not skip its release.
    TempAllocGuard rowPointers(sizeof(png_bytep) * size_t(m_Height));
    png_bytep* rows = rowPointers.As<png_bytep>();
    for (int32_t r = 0; r < m_Height; ++r)
        rows[r] = pixels + size_t(flip ? m_Height - 1 - r : r) * rowBytes;
    // Armed again, since the jump point set in ReadHeader ended with that call.
    if (setjmp(png_jmpbuf(png)))
    {
        DestroyState();
        MarkFailed();
        return;
    }
    png_uint_32 width, height;
    int bitDepth, colourType, interlace;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    if (format == kTexFormatBGRA32)
    {
        png_set_bgr(png);
        if (!hasAlpha)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    else if (format == kTexFormatARGB32)
    {
        // A file without an alpha channel may still gain one from tRNS. The swap moves that alpha
        // to the front, while the filler covers pixels that have none.
        if (!hasAlpha)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
    }
    else if (!hasAlpha)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_strip_16(png);
    png_set_packing(png);
    if (!m_CheckCRC)
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    // Palette entries become RGB, grey below 8 bits becomes 8-bit, and tRNS becomes an alpha
    // channel.
    if (colourType == PNG_COLOR_TYPE_PALETTE || (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) ||
        png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    // Seven passes for an interlaced file, one otherwise; it must be asked for before
    // png_read_update_info.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Checked after the update, so it sees the converted layout; a wider row would run past the
    // caller's row.
    if (png_get_rowbytes(png, info) > static_cast<png_size_t>(rowBytes) || png_get_channels(png, info) != 4)
        png_error(png, "Unexpected row layout");
    // Each pass goes over the same rows and adds its own pixels.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, height);
    // Reads the chunks after the pixels; an error there still fails the decode, although the rows
    // are already written.
    png_read_end(png, nullptr);
}
