/*
 * Reads and writes single pixels and rectangles of texture data as float or byte colours, whatever
 * the stored format. Uncompressed pixels go through ReadPixel32, ReadPixelFloat and
 * WritePixelFloat, which convert one pixel at a given address. Compressed data is first decoded by
 * DecodeCompressedRegion into a temporary RGBA32 buffer covering whole blocks, from which
 * CopyDecodedRegion picks the wanted pixels and then frees the buffer. Formats that cannot be
 * handled are logged; single reads then give white and rectangle reads return false.
 */
#include "Runtime/Image/ImagePixelAccess.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/HalfFloat.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Image/Conversion/HalfConversion.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const char* const kReadFormatMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, "
                                       "RGBAFloat, RGBAHalf or one of supported compressed formats.";
const char* const kWriteFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
// Single-pixel reads return this when the format or the data cannot be read.
constexpr ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The index counts 16-bit words, not bytes. Copying with memcpy allows addresses that are not
// aligned for a uint16_t.
inline uint16_t LoadPixelHalfWord(const uint8_t* p, int index)
{
    uint16_t v;
    memcpy(&v, p + index * 2, 2);
    return v;
}

inline float LoadPixelFloat(const uint8_t* p, int index)
{
    float v;
    memcpy(&v, p + index * 4, 4);
    return v;
}

inline uint8_t FloatToByteChannel(float x)
{
    // Adding 0.5 before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline ColorRGBA32 FloatColorToBytes(const ColorRGBAf& c)
{
    return ColorRGBA32(FloatToByteChannel(c.r), FloatToByteChannel(c.g), FloatToByteChannel(c.b), FloatToByteChannel(c.a));
}

inline ColorRGBAf BytesToFloatColor(const uint8_t* rgba)
{
    return ColorRGBAf(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
}

// Quantisers of the writers: 0 below 0, the maximum above 1, else rounded.
inline uint32_t Quantize(float x, int maximum)
{
    if (x < 0.0f)
        return 0;
    if (x > 1.0f)
        return static_cast<uint32_t>(maximum);
    // For a 5-bit channel, 0.5 gives 15.5 + 0.5 = 16 of 31.
    return static_cast<uint32_t>(static_cast<int>(x * maximum + 0.5f));
}

inline void StorePixelWord(uint8_t* p, uint32_t v)
{
    const uint16_t w = static_cast<uint16_t>(v);
    memcpy(p, &w, 2);
}

// Formats whose blocks can be decoded on their own, so a small rectangle needs just the blocks it
// touches. PVRTC is not among them and is handled as a whole level.
bool IsRegionDecodable(TextureFormat format)
{
    return IsETCFormat(format) || IsASTCFormat(format);
}

// A nonzero wrap clamps to the edge and zero repeats the image. With size 4, -1 becomes 0 when
// clamped and 3 when repeated, while 5 becomes 3 or 1. A size below 1 gives 0.
int32_t WrapCoordinate(int32_t v, int32_t size, int32_t wrap)
{
    if (wrap != 0)
        return (v < 0 || size < 1) ? 0 : std::min(v, size - 1);
    if (size <= 0)
        return 0;
    // The C++ remainder takes the sign of the dividend: -5 % 4 is -1, and adding the size gives 3.
    const int32_t r = v % size;
    return r < 0 ? r + size : r;
}

HalfFloatTables& GetPixelWriterHalfTables()
{
    // Built on the first half-float write and then shared. Initialization of a function-local
    // static runs once, even if several threads arrive together.
    static HalfFloatTables tables = [] {
        HalfFloatTables built;
        HalfFloatTables::Initialize(built);
        return built;
    }();
    return tables;
}

// Bytes of one compressed block, for region offsets.
int32_t CompressedBlockBytes(TextureFormat format)
{
    // DecodeCompressedRegion asks this after checking IsRegionDecodable, so the 8 below stands for
    // the ETC formats other than ETC2_RGBA8, not for compressed formats in general.
    if (IsASTCFormat(format) || format == kTexFormatETC2_RGBA8)
        return 16;
    return 8;
}

// Logs the bounds message of a rectangle, or the size message; true when the rectangle is fine.
bool CheckPixelRectangle(int32_t width, int32_t height, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
    {
        RADIR_LOG_ERROR("Width and height must be positive");
        return false;
    }
    char message[255];
    // The checks below write into the same buffer, so a later failure replaces an earlier one and
    // a single message is logged.
    message[0] = '\0';
    if (x < 0)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
    // The sum is taken in 64 bits, since a large x plus w could overflow 32 bits and slip past the
    // comparison.
    if (int64_t(x) + w > width)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, w, width);
    if (int64_t(y) + h > height)
        snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, h, height);
    if (message[0] != '\0')
    {
        RADIR_LOG_ERROR(message);
        return false;
    }
    return true;
}

// Decodes the blocks around the rectangle, then passes each wanted pixel to store, which converts
// four RGBA bytes to the output type. The output is packed: w entries per row and h rows, with no
// gaps.
template<typename Out, typename Store>
bool CopyDecodedRegion(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
    int32_t w, int32_t h, Out* out, Store store)
{
    const DecodedRegion region = DecodeCompressedRegion(data, width, height, format, x, y, w, h);
    if (region.pixels == nullptr)
        return false;
    // The region starts at a block boundary, so the rectangle begins some pixels inside it: x = 6
    // with 4-pixel blocks starts at column 2.
    const int32_t ox = x % region.blockSide;
    const int32_t oy = y % region.blockSide;
    for (int32_t row = 0; row < h; ++row)
        for (int32_t column = 0; column < w; ++column)
            store(out[size_t(row) * w + column],
                region.pixels + (size_t(oy + row) * region.rowPixels + size_t(ox + column)) * 4);
    // The region buffer belongs to this function once decoded, and it has to be freed with the
    // label it was allocated with.
    FreeLabeled(region.pixels, kMemTempAlloc);
    return true;
}
// The rectangle readers: compressed levels through their decoded region, the uncompressed
// rectangle formats pixel by pixel through the reader.
template<typename Out, typename Reader, typename Store>
bool ReadPixelRectangle(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
    int32_t w, int32_t h, Out* out, Reader read, Store store)
{
    if (!CheckPixelRectangle(width, height, x, y, w, h))
        return false;
    const bool wholeLevel = x == 0 && y == 0 && w == width && h == height;
    // PVRTC is accepted for the full level alone; a smaller rectangle falls through to the format
    // error below.
    if (IsRegionDecodable(format) || (IsPVRTCFormat(format) && wholeLevel))
        return CopyDecodedRegion(data, width, height, format, x, y, w, h, out, store);
    // This list is narrower than what the pixel readers understand: RHalf, for example, has a case
    // in ReadPixelFloat but is refused here.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        break;
    default:
        RADIR_LOG_ERROR(kReadFormatMessage);
        return false;
    }
    const int32_t bpp = GetBytesPerPixel(format);
    const size_t rowBytes = size_t(GetRowBytes(width, format));
    for (int32_t row = 0; row < h; ++row)
    {
        // Rows are found through the level's full stride, while the output pointer runs on without
        // gaps from one row to the next.
        const uint8_t* p = data + size_t(y + row) * rowBytes + size_t(x) * bpp;
        for (int32_t column = 0; column < w; ++column, p += bpp)
            *out++ = read(p, format);
    }
    return true;
}
} // namespace

ColorRGBA32 ReadPixel32(const uint8_t* p, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return ColorRGBA32(255, 255, 255, p[0]);
    case kTexFormatARGB4444:
    {
        const uint32_t v = LoadPixelHalfWord(p, 0);
        // Multiplying by 17 repeats the four bits in both halves of the byte, so 15 becomes 255
        // and 8 becomes 136.
        return ColorRGBA32(((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17, (v >> 12) * 17);
    }
    case kTexFormatRGBA4444:
    {
        const uint32_t v = LoadPixelHalfWord(p, 0);
        return ColorRGBA32((v >> 12) * 17, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
    }
    case kTexFormatRGB24: return ColorRGBA32(p[0], p[1], p[2], 255);
    case kTexFormatBGR24: return ColorRGBA32(p[2], p[1], p[0], 255);
    case kTexFormatRGBA32: return ColorRGBA32(p[0], p[1], p[2], p[3]);
    case kTexFormatARGB32: return ColorRGBA32(p[1], p[2], p[3], p[0]);
    case kTexFormatBGRA32: return ColorRGBA32(p[2], p[1], p[0], p[3]);
    case kTexFormatRGB565:
    {
        const uint32_t v = LoadPixelHalfWord(p, 0);
        const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        // The top bits are repeated in the freed low bits so that full scale stays full scale: a
        // red of 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
        return ColorRGBA32((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255);
    }
    // ReadPixelFloat sends some byte formats back to this function, but those have their own cases
    // above, so the two do not call each other endlessly. Float values outside 0 to 1 are clamped
    // on the way to bytes.
    default: return FloatColorToBytes(ReadPixelFloat(p, format));
    }
}

// Packed 16-bit formats are divided by their own maximum instead of going through bytes, which
// avoids a second rounding: a 565 red of 16 is 16 / 31, not 132 / 255. Channels the format lacks
// read as 1, apart from an error, which gives white.
ColorRGBAf ReadPixelFloat(const uint8_t* p, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatARGB4444:
    {
        const uint32_t v = LoadPixelHalfWord(p, 0);
        return ColorRGBAf(((v >> 8) & 15) / 15.0f, ((v >> 4) & 15) / 15.0f, (v & 15) / 15.0f, (v >> 12) / 15.0f);
    }
    case kTexFormatRGBA4444:
    {
        const uint32_t v = LoadPixelHalfWord(p, 0);
        return ColorRGBAf((v >> 12) / 15.0f, ((v >> 8) & 15) / 15.0f, ((v >> 4) & 15) / 15.0f, (v & 15) / 15.0f);
    }
    case kTexFormatRGB565:
    {
        const uint32_t v = LoadPixelHalfWord(p, 0);
        return ColorRGBAf((v >> 11) / 31.0f, ((v >> 5) & 63) / 63.0f, (v & 31) / 31.0f, 1.0f);
    }
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatBGR24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGRA32:
    {
        const ColorRGBA32 c = ReadPixel32(p, format);
        return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
    case kTexFormatARGBFloat:
        return ColorRGBAf(LoadPixelFloat(p, 1), LoadPixelFloat(p, 2), LoadPixelFloat(p, 3), LoadPixelFloat(p, 0));
    case kTexFormatRHalf: return ColorRGBAf(HalfToFloat(LoadPixelHalfWord(p, 0)), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGHalf:
        return ColorRGBAf(HalfToFloat(LoadPixelHalfWord(p, 0)), HalfToFloat(LoadPixelHalfWord(p, 1)), 1.0f, 1.0f);
    case kTexFormatRGBAHalf:
        return ColorRGBAf(HalfToFloat(LoadPixelHalfWord(p, 0)), HalfToFloat(LoadPixelHalfWord(p, 1)),
            HalfToFloat(LoadPixelHalfWord(p, 2)), HalfToFloat(LoadPixelHalfWord(p, 3)));
    case kTexFormatRFloat: return ColorRGBAf(LoadPixelFloat(p, 0), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGFloat: return ColorRGBAf(LoadPixelFloat(p, 0), LoadPixelFloat(p, 1), 1.0f, 1.0f);
    case kTexFormatRGBFloat: return ColorRGBAf(LoadPixelFloat(p, 0), LoadPixelFloat(p, 1), LoadPixelFloat(p, 2), 1.0f);
    case kTexFormatRGBAFloat:
        return ColorRGBAf(LoadPixelFloat(p, 0), LoadPixelFloat(p, 1), LoadPixelFloat(p, 2), LoadPixelFloat(p, 3));
    default:
        RADIR_LOG_ERROR(kReadFormatMessage);
        return kWhite;
    }
}

// Stores one colour at p in the given format, dropping channels the format lacks. Integer formats
// limit values to 0 to 1 through Quantize, while the half and float formats get them without that
// limit. The address needs no alignment, since the bytes are stored singly or with memcpy.
void WritePixelFloat(uint8_t* p, const ColorRGBAf& c, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8: p[0] = static_cast<uint8_t>(Quantize(c.a, 255)); break;
    case kTexFormatARGB4444:
        // The first letter of the format name sits in the top four bits, matching the shifts in
        // the readers; a change here has to be made there too.
        StorePixelWord(p, (Quantize(c.a, 15) << 12) | (Quantize(c.r, 15) << 8) | (Quantize(c.g, 15) << 4) | Quantize(c.b, 15));
        break;
    case kTexFormatRGBA4444:
        StorePixelWord(p, (Quantize(c.r, 15) << 12) | (Quantize(c.g, 15) << 8) | (Quantize(c.b, 15) << 4) | Quantize(c.a, 15));
        break;
    case kTexFormatRGB565:
        StorePixelWord(p, (Quantize(c.r, 31) << 11) | (Quantize(c.g, 63) << 5) | Quantize(c.b, 31));
        break;
    case kTexFormatRGB24:
    case kTexFormatBGR24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGRA32:
    case kTexFormatABGR32:
    {
        const uint8_t r = static_cast<uint8_t>(Quantize(c.r, 255)), g = static_cast<uint8_t>(Quantize(c.g, 255));
        const uint8_t b = static_cast<uint8_t>(Quantize(c.b, 255)), a = static_cast<uint8_t>(Quantize(c.a, 255));
        const uint8_t rgb24[3] = {r, g, b}, bgr24[3] = {b, g, r};
        const uint8_t rgba[4] = {r, g, b, a}, argb[4] = {a, r, g, b}, bgra[4] = {b, g, r, a}, abgr[4] = {a, b, g, r};
        // The 24-bit formats must copy exactly three bytes, or the first byte of the next pixel
        // would be overwritten.
        if (format == kTexFormatRGB24)
            memcpy(p, rgb24, 3);
        else if (format == kTexFormatBGR24)
            memcpy(p, bgr24, 3);
        else
            memcpy(p, format == kTexFormatRGBA32 ? rgba : format == kTexFormatARGB32 ? argb : format == kTexFormatBGRA32 ? bgra : abgr, 4);
        break;
    }
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    {
        // The channels are taken in the order r, g, b, a, so RHalf stores red and RGHalf stores
        // red and green.
        const int count = format == kTexFormatRHalf ? 1 : format == kTexFormatRGHalf ? 2 : 4;
        HalfFloatTables& tables = GetPixelWriterHalfTables();
        for (int i = 0; i < count; ++i)
            StorePixelWord(p + i * 2, FloatToHalf(tables, c[i]));
        break;
    }
    // These copies start at c.r and run on into the following members, so they depend on r, g, b
    // and a lying next to each other as floats. ARGBFloat has another order and goes through an
    // array.
    case kTexFormatRFloat: memcpy(p, &c.r, 4); break;
    case kTexFormatRGFloat: memcpy(p, &c.r, 8); break;
    case kTexFormatRGBFloat: memcpy(p, &c.r, 12); break;
    case kTexFormatRGBAFloat: memcpy(p, &c.r, 16); break;
    case kTexFormatARGBFloat:
    {
        const float argb[4] = {c.a, c.r, c.g, c.b};
        memcpy(p, argb, 16);
        break;
    }
    default:
        // The pixel keeps its old bytes when the format is not supported.
        RADIR_LOG_ERROR(kWriteFormatMessage);
        break;
    }
}

void SetPixel(const ImageReference& image, int32_t x, int32_t y, int32_t wrap, const ColorRGBAf& color)
{
    if (image.GetImageData() == nullptr)
        return;
    // Wrapping first brings the coordinates inside the image, as the address below is computed
    // without a bounds check.
    x = WrapCoordinate(x, image.GetWidth(), wrap);
    y = WrapCoordinate(y, image.GetHeight(), wrap);
    WritePixelFloat(image.GetRowPtr(y) + size_t(x) * GetBytesPerPixel(image.GetFormat()), color, image.GetFormat());
}

ColorRGBAf GetPixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t wrap, int32_t x,
    int32_t y)
{
    x = WrapCoordinate(x, width, wrap);
    y = WrapCoordinate(y, height, wrap);
    if (IsCompressedTextureFormat(format))
    {
        if (!IsRegionDecodable(format))
        {
            RADIR_LOG_ERROR(kReadFormatMessage);
            return kWhite;
        }
        ColorRGBAf color = kWhite;
        // One pixel still costs the decoding of its whole block, so GetPixels is the cheaper way
        // to read many. If nothing is decoded, color keeps its white.
        CopyDecodedRegion(data, width, height, format, x, y, 1, 1, &color,
            [](ColorRGBAf& out, const uint8_t* rgba) { out = BytesToFloatColor(rgba); });
        return color;
    }
    // The const is cast away because ImageReference takes a writable pointer; the pixels are just
    // read through it.
    const ImageReference level(width, height, GetRowBytes(width, format), format, const_cast<uint8_t*>(data));
    if (level.GetImageData() == nullptr)
        return kWhite;
    return level.GetPixel(x, y);
}

// Coordinates are scaled by the size with no half-pixel shift, so whole results fall exactly on a
// pixel. With width 4, u = 0.375 gives x = 1.5, an even mix of columns 1 and 2.
ColorRGBAf GetPixelBilinear(
    const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t wrap, float u, float v)
{
    float x = u * static_cast<float>(width);
    float y = v * static_cast<float>(height);
    // The cast cuts toward zero, so negative values are first moved down: -0.25 becomes about
    // -1.25 and then -1, which leaves a fraction of 0.75.
    const int32_t ix = static_cast<int32_t>(x < 0.0f ? x - 0.99999994f : x);
    const int32_t iy = static_cast<int32_t>(y < 0.0f ? y - 0.99999994f : y);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const bool compressed = IsCompressedTextureFormat(format);
    if (compressed && !IsRegionDecodable(format))
    {
        RADIR_LOG_ERROR(kReadFormatMessage);
        return kWhite;
    }
    ColorRGBAf c[4]; // (ix, iy), (ix+1, iy), (ix, iy+1), (ix+1, iy+1)
    // When all four neighbours lie inside the level, one 2 x 2 read replaces four separate
    // decodes. At the edges the neighbours may wrap to the far side, so they are read one by one.
    if (compressed && ix >= 0 && ix + 1 < width && iy >= 0 && iy + 1 < height)
    {
        ColorRGBAf block[4];
        GetPixels(data, width, height, format, ix, iy, 2, 2, block);
        c[0] = block[0];
        c[1] = block[1];
        c[2] = block[2];
        c[3] = block[3];
    }
    else
    {
        for (int k = 0; k < 4; ++k)
        {
            // The low bit of k selects the column and the high bit the row, so k = 2 is (ix, iy +
            // 1), in the same order as the block read above.
            const int32_t px = WrapCoordinate(ix + (k & 1), width, wrap);
            const int32_t py = WrapCoordinate(iy + (k >> 1), height, wrap);
            c[k] = GetPixel(data, width, height, format, wrap, px, py);
        }
    }
    // Each row is mixed by fx first and the two results by fy, so the four weights add up to 1.
    return (c[0] * (1.0f - fx) + c[1] * fx) * (1.0f - fy) + (c[2] * (1.0f - fx) + c[3] * fx) * fy;
}

bool GetPixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
    int32_t h, ColorRGBAf* out)
{
    return ReadPixelRectangle(data, width, height, format, x, y, w, h, out, &ReadPixelFloat,
        [](ColorRGBAf& o, const uint8_t* rgba) { o = BytesToFloatColor(rgba); });
}

bool GetPixels32(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
    int32_t w, int32_t h, ColorRGBA32* out)
{
    // Decoded bytes are stored as they are, without the trip through float that GetPixels makes.
    return ReadPixelRectangle(data, width, height, format, x, y, w, h, out, &ReadPixel32,
        [](ColorRGBA32& o, const uint8_t* rgba) { o = ColorRGBA32(rgba[0], rgba[1], rgba[2], rgba[3]); });
}

// Returns RGBA32 pixels in a temporary buffer that the caller has to free with kMemTempAlloc, or
// null pixels for an empty size or a format it does not decode. x and y must not be negative: the
// rectangle readers check this and GetPixel wraps them first.
DecodedRegion DecodeCompressedRegion(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x,
    int32_t y, int32_t w, int32_t h)
{
    DecodedRegion region = {nullptr, 0, 0};
    if (width <= 0 || height <= 0 || w <= 0 || h <= 0)
        return region;
    // PVRTC pixels blend data from neighbouring blocks, so the whole level is decoded whatever
    // rectangle was asked for.
    if (IsPVRTCFormat(format))
    {
        region.pixels = static_cast<uint8_t*>(MallocLabeled(size_t(width) * height * 4, 16, kMemTempAlloc, 0, "", __LINE__));
        DecompressNativeTextureFormat(format, width, height, data, size_t(CalculateImageSize(width, height, format)), width,
            height, region.pixels);
        region.rowPixels = width;
        region.blockSide = width;
        return region;
    }
    if (!IsRegionDecodable(format))
        return region;
    // ASTC regions align to their real blocks (the format's block size query answers 1 for them).
    const int32_t side = IsASTCFormat(format) ? GetASTCBlockSize(format) : GetTextureFormatBlockSize(format);
    // The start is rounded down and the size up to whole blocks. With 4-pixel blocks, x = 6 and w
    // = 3 give x0 = 4 and a width of (3 + 2 + 3) / 4 * 4 = 8, covering columns 4 to 11. This may
    // reach past the edge of the level.
    const int32_t x0 = x - x % side;
    const int32_t y0 = y - y % side;
    const int32_t regionWidth = (w + (x - x0) + side - 1) / side * side;
    const int32_t regionHeight = (h + (y - y0) + side - 1) / side * side;
    region.pixels =
        static_cast<uint8_t*>(MallocLabeled(size_t(regionWidth) * regionHeight * 4, 16, kMemTempAlloc, 0, "", __LINE__));
    region.rowPixels = regionWidth;
    region.blockSide = side;
    // Offsets in whole blocks: the level holds ceil(width / side) blocks per block row.
    const size_t blockBytes = size_t(CompressedBlockBytes(format));
    const size_t blocksAcross = size_t((width + side - 1) / side);
    const size_t levelBytes = blocksAcross * size_t((height + side - 1) / side) * blockBytes;
    // Each block row is decoded on its own, because the region's blocks are contiguous within a
    // row but the level's next row starts blocksAcross blocks later.
    for (int32_t strip = 0; strip < regionHeight / side; ++strip)
    {
        // In a level 10 pixels wide with 8-byte 4 x 4 blocks there are 3 blocks across, so a
        // region starting at (4, 4) has its first strip at (1 * 3 + 1) * 8 = 32.
        const size_t offset = (size_t(y0 / side + strip) * blocksAcross + size_t(x0 / side)) * blockBytes;
        // Comparing before subtracting keeps the unsigned difference from wrapping. A strip that
        // starts beyond the level is passed on as null with no bytes.
        const size_t available = offset < levelBytes ? levelBytes - offset : 0;
        DecompressNativeTextureFormat(format, regionWidth, side, available != 0 ? data + offset : nullptr, available,
            regionWidth, side, region.pixels + size_t(strip) * side * regionWidth * 4);
    }
    return region;
}
