/*
 * Answers questions about texture formats by id: bytes per pixel, class, block size, channel
 * layout, and the byte size of a level or a mip chain. CalculateImageSize and
 * CalculateMipChainSize check their arguments, then share CalculateImageSize64, which picks the
 * rule for the format and falls back to the per-pixel table. Results are summed in 64 bits and
 * turned into 0 when they exceed an int32_t. Nothing here changes state, so calls may come in any
 * order. Many tests are on id ranges and depend on the numbering of the formats.
 */
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace
{
// Indexed by format id, so a new entry must keep its place. A zero means no per-pixel size: the
// level size then comes from a block rule in CalculateImageSize64, or is zero as well.
constexpr int32_t kBytesPerPixelTable[kTexFormatTotalCount] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, // 0-9
    0, 0, 0, 2, 4, 2, 4, 8, 4, 8, // 10-19
    16, 2, 0, 12, 0, 0, 0, 0, 0, 0, // 20-29
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 30-39
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 40-49
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 50-59
    0, 0, // 60-61
};

constexpr TextureFormatChannel kNoChannel = {0, 0, 0};

// Channels are {bits, shift, mask}, passed in the order a, r, g, b, and the mask must equal ((1 <<
// bits) - 1) << shift. {4, 12, 0xF000} is the top four bits of a 16-bit pixel.
constexpr TextureFormatDescriptor MakeUNorm(int32_t bytes, TextureFormatChannel a, TextureFormatChannel r,
    TextureFormatChannel g, TextureFormatChannel b)
{
    return {kTextureFormatKindUNorm, bytes, kNoChannel, a, r, g, b};
}

// Components of float and half layouts: present flag, index, 1 << index.
constexpr TextureFormatChannel FloatComponent(int32_t index)
{
    return {1, index, 1 << index};
}

constexpr TextureFormatDescriptor kDescAlpha8 = MakeUNorm(1, {8, 0, 0xFF}, kNoChannel, kNoChannel, kNoChannel);
constexpr TextureFormatDescriptor kDescARGB4444 =
    MakeUNorm(2, {4, 12, 0xF000}, {4, 8, 0x0F00}, {4, 4, 0x00F0}, {4, 0, 0x000F});
constexpr TextureFormatDescriptor kDescRGB24 =
    MakeUNorm(3, kNoChannel, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000});
// The cast is needed because 0xFF000000 doesn't fit an int32_t, and braces refuse such a
// narrowing.
constexpr TextureFormatDescriptor kDescRGBA32 = MakeUNorm(4, {8, 24, static_cast<int32_t>(0xFF000000u)},
    {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000});
constexpr TextureFormatDescriptor kDescARGB32 = MakeUNorm(4, {8, 0, 0xFF}, {8, 8, 0xFF00}, {8, 16, 0xFF0000},
    {8, 24, static_cast<int32_t>(0xFF000000u)});
// Shift holds a component index here, not a bit position, and bits is just 1 for present. Readers
// must look at the kind before they use a channel.
constexpr TextureFormatDescriptor kDescARGBFloat = {
    kTextureFormatKindFloat, 16, kNoChannel, FloatComponent(0), FloatComponent(1), FloatComponent(2), FloatComponent(3)};
constexpr TextureFormatDescriptor kDescRGB565 =
    MakeUNorm(2, kNoChannel, {5, 11, 0xF800}, {6, 5, 0x07E0}, {5, 0, 0x001F});
constexpr TextureFormatDescriptor kDescBGR24 =
    MakeUNorm(3, kNoChannel, {8, 16, 0xFF0000}, {8, 8, 0xFF00}, {8, 0, 0xFF});
constexpr TextureFormatDescriptor kDescRGBA4444 =
    MakeUNorm(2, {4, 0, 0x000F}, {4, 12, 0xF000}, {4, 8, 0x0F00}, {4, 4, 0x00F0});
constexpr TextureFormatDescriptor kDescBGRA32 = MakeUNorm(4, {8, 24, static_cast<int32_t>(0xFF000000u)},
    {8, 16, 0xFF0000}, {8, 8, 0xFF00}, {8, 0, 0xFF});
constexpr TextureFormatDescriptor kDescRHalf = {
    kTextureFormatKindHalf, 2, kNoChannel, kNoChannel, FloatComponent(0), kNoChannel, kNoChannel};
constexpr TextureFormatDescriptor kDescRGHalf = {
    kTextureFormatKindHalf, 4, kNoChannel, kNoChannel, FloatComponent(0), FloatComponent(1), kNoChannel};
constexpr TextureFormatDescriptor kDescRGBAHalf = {
    kTextureFormatKindHalf, 8, kNoChannel, FloatComponent(3), FloatComponent(0), FloatComponent(1), FloatComponent(2)};
constexpr TextureFormatDescriptor kDescRFloat = {
    kTextureFormatKindFloat, 4, kNoChannel, kNoChannel, FloatComponent(0), kNoChannel, kNoChannel};
constexpr TextureFormatDescriptor kDescRGFloat = {
    kTextureFormatKindFloat, 8, kNoChannel, kNoChannel, FloatComponent(0), FloatComponent(1), kNoChannel};
constexpr TextureFormatDescriptor kDescRGBAFloat = {
    kTextureFormatKindFloat, 16, kNoChannel, FloatComponent(3), FloatComponent(0), FloatComponent(1), FloatComponent(2)};
constexpr TextureFormatDescriptor kDescRGBFloat = {
    kTextureFormatKindFloat, 12, kNoChannel, kNoChannel, FloatComponent(0), FloatComponent(1), FloatComponent(2)};
constexpr TextureFormatDescriptor kDescABGR32 = MakeUNorm(4, {8, 0, 0xFF},
    {8, 24, static_cast<int32_t>(0xFF000000u)}, {8, 16, 0xFF0000}, {8, 8, 0xFF00});

// Callers pass positive sides. Working in 64 bits lets them see a result too large for int32_t:
// 65536x32768 at 4 bytes gives 2^33, which 32 bits would wrap to 0.
int64_t CalculateImageSize64(int64_t w, int64_t h, TextureFormat format)
{
    const int64_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
    switch (format)
    {
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA:
        return blocks * 16;
    case kTexFormatDXT1:
    case kTexFormatATC_RGB:
        return blocks * 8;
    case kTexFormatPVRTC_RGB_2BPP:
    case kTexFormatPVRTC_RGBA_2BPP:
        // Small levels are raised to 16x8 before counting 2 bits per pixel, so 1x1 takes 16 * 8 *
        // 2 / 8 = 32 bytes. Adding 7 rounds up to whole bytes.
        return (std::max<int64_t>(h, 8) * std::max<int64_t>(w, 16) * 2 + 7) / 8;
    case kTexFormatPVRTC_RGB_4BPP:
    case kTexFormatPVRTC_RGBA_4BPP:
        return (std::max<int64_t>(h, 8) * std::max<int64_t>(w, 8) * 4 + 7) / 8;
    // ETC and EAC sizes are not rounded to whole blocks: serialized level offsets depend on it.
    case kTexFormatETC1_RGB:
    case kTexFormatEAC_R11:
    case kTexFormatEAC_R11_SIGNED:
    case kTexFormatETC2_RGB8:
    case kTexFormatETC2_RGB8A1:
        // Sides are raised to 4 but not rounded to a multiple of it: 5x5 gives (100 + 7) / 8 = 13
        // bytes, and 1x1 gives 8.
        return (std::max<int64_t>(h, 4) * std::max<int64_t>(w, 4) * 4 + 7) / 8;
    case kTexFormatPacked16:
        return w * h * 2;
    case kTexFormatEAC_RG11:
    case kTexFormatEAC_RG11_SIGNED:
    case kTexFormatETC2_RGBA8:
        return std::max<int64_t>(w, 4) * std::max<int64_t>(h, 4);
    default:
        break;
    }
    // Partial blocks count as whole ones: 10x10 with n = 6 gives 2 * 2 * 16 = 64.
    if (const int32_t n = GetASTCBlockSize(format); n != 0)
        return ((w + n - 1) / n) * ((h + n - 1) / n) * 16;
    return h * w * GetBytesPerPixel(format);
}

constexpr int64_t kMaxImageBytes = std::numeric_limits<int32_t>::max();
} // namespace

// The lower bound matters as well, since ids are signed and a negative one would index before the
// table.
int32_t GetBytesPerPixel(TextureFormat format)
{
    if (format >= 0 && format < kTexFormatTotalCount)
        return kBytesPerPixelTable[format];
    if (format == kTexFormatABGR32)
        return 4;
    return 0;
}

int32_t GetRowBytes(int32_t width, TextureFormat format)
{
    return width * GetBytesPerPixel(format);
}

bool IsValidTextureFormat(TextureFormat format)
{
    return (format >= 1 && format <= 22) || (format >= 30 && format <= 36) || (format >= 41 && format <= 61);
}

bool IsCompressedTextureFormat(TextureFormat format)
{
    // 28 and 29 are included here although IsValidTextureFormat rejects them.
    return (format >= 10 && format <= 12) || (format >= 28 && format <= 36) || (format >= 41 && format <= 59);
}

bool HasAlphaTextureFormat(TextureFormat format)
{
    switch (format)
    {
    case 1: case 2: case 4: case 5: case 6: case 9: case 11: case 12: case 13: case 14: case 17: case 20:
    case 31: case 33: case 36: case 46: case 47:
        return true;
    default:
        return format >= 54 && format <= 59;
    }
}

bool IsHalfFormat(TextureFormat format)
{
    return format >= kTexFormatRHalf && format <= kTexFormatRGBAHalf;
}

bool IsFloatFormat(TextureFormat format)
{
    return format == kTexFormatARGBFloat || (format >= kTexFormatRFloat && format <= kTexFormatRGBAFloat) ||
        format == kTexFormatRGBFloat;
}

bool IsASTCFormat(TextureFormat format)
{
    return format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12;
}

bool IsPVRTCFormat(TextureFormat format)
{
    return format >= kTexFormatPVRTC_RGB_2BPP && format <= kTexFormatPVRTC_RGBA_4BPP;
}

bool IsETCFormat(TextureFormat format)
{
    return format == kTexFormatETC1_RGB || (format >= kTexFormatETC2_RGB8 && format <= kTexFormatETC2_RGBA8);
}

int32_t GetASTCBlockSize(TextureFormat format)
{
    static constexpr int32_t kSides[6] = {4, 5, 6, 8, 10, 12};
    if (!IsASTCFormat(format))
        return 0;
    // The ASTC ids form two runs of six, RGB then RGBA, with the sides in the same order. RGBA 5x5
    // is offset 7, and 7 % 6 = 1 selects 5. The check above keeps the offset from being negative.
    return kSides[(format - kTexFormatASTC_RGB_4x4) % 6];
}

int32_t GetTextureFormatBlockSize(TextureFormat format)
{
    if ((format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47))
        return 4;
    return 1;
}

int32_t GetMinimumImageDimension(TextureFormat format)
{
    if (format == kTexFormatPVRTC_RGB_2BPP || format == kTexFormatPVRTC_RGBA_2BPP)
        return 16;
    if (format == kTexFormatPVRTC_RGB_4BPP || format == kTexFormatPVRTC_RGBA_4BPP)
        return 8;
    return GetTextureFormatBlockSize(format);
}

// The reference is to a constant that lives as long as the program. Compressed and unknown ids get
// the RGBA32 record with no sign of it, so ask GetBytesPerPixel for their size.
const TextureFormatDescriptor& GetTextureFormatDescriptor(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8: return kDescAlpha8;
    case kTexFormatARGB4444: return kDescARGB4444;
    case kTexFormatRGB24: return kDescRGB24;
    case kTexFormatARGB32: return kDescARGB32;
    case kTexFormatARGBFloat: return kDescARGBFloat;
    case kTexFormatRGB565: return kDescRGB565;
    case kTexFormatBGR24: return kDescBGR24;
    case kTexFormatRGBA4444: return kDescRGBA4444;
    case kTexFormatBGRA32: return kDescBGRA32;
    case kTexFormatRHalf: return kDescRHalf;
    case kTexFormatRGHalf: return kDescRGHalf;
    case kTexFormatRGBAHalf: return kDescRGBAHalf;
    case kTexFormatRFloat: return kDescRFloat;
    case kTexFormatRGFloat: return kDescRGFloat;
    case kTexFormatRGBAFloat: return kDescRGBAFloat;
    case kTexFormatRGBFloat: return kDescRGBFloat;
    case kTexFormatABGR32: return kDescABGR32;
    default: return kDescRGBA32;
    }
}

bool IsDepthRenderTextureFormat(int32_t format)
{
    return format == 1 || format == 3;
}

bool IsHalfOrDepthRenderTextureFormat(int32_t format)
{
    return format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
}

bool IsFloatRenderTextureFormat(int32_t format)
{
    return format == 11 || format == 12 || format == 14;
}

int32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t size = CalculateImageSize64(width, height, format);
    // Zero stands for a level that is too large as well as for an empty one, so callers can't tell
    // the two apart.
    return size > kMaxImageBytes ? 0 : static_cast<int32_t>(size);
}

int32_t CalculateMipCount(int32_t width, int32_t height, int32_t depth)
{
    // std::bit_width takes unsigned types only, hence the casts. It gives 0 for 0, 7 for 64 and 9
    // for 256; a negative side would count as 32 bits wide.
    const uint32_t largest = std::max({static_cast<uint32_t>(width), static_cast<uint32_t>(height),
        static_cast<uint32_t>(depth)});
    return static_cast<int32_t>(std::bit_width(largest));
}

int32_t CalculateMipChainSize(int32_t width, int32_t height, TextureFormat format, int32_t levelCount)
{
    if (width <= 0 || height <= 0 || levelCount <= 0)
        return 0;
    int64_t total = 0;
    int32_t level = 0;
    // Walk until both sides are one pixel; every level after that costs the same.
    for (; level < levelCount && level < 31; ++level)
    {
        // The shorter side reaches zero first and is held at 1: 4x2 goes to 2x1, then 1x1. The
        // loop's limit of 31 keeps the shift below the width of the type.
        const int32_t w = std::max(1, width >> level);
        const int32_t h = std::max(1, height >> level);
        total += CalculateImageSize64(w, h, format);
        if (w == 1 && h == 1)
        {
            // The break skips the loop's own increment, so level is raised here to keep it equal
            // to the number of levels already summed.
            ++level;
            break;
        }
    }
    // The factor is zero if the loop used up levelCount. For 2x2 Alpha8 with 10 levels the loop
    // sums 4 + 1 and leaves level at 2, so 8 more bytes make 13.
    total += static_cast<int64_t>(levelCount - level) * CalculateImageSize64(1, 1, format);
    return total > kMaxImageBytes ? 0 : static_cast<int32_t>(total);
}

int32_t CalculateFullMipChainSize(int32_t width, int32_t height, TextureFormat format)
{
    return CalculateMipChainSize(width, height, format, CalculateMipCount(width, height, 1));
}
