#pragma once

#include <cstdint>

// Pixel layout id of every texture, image buffer, upload and read-back. A plain integer: ids
// come from files and scripts, so values outside the enumerators below are legal inputs.
using TextureFormat = int32_t;

enum : TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatPacked16 = 21,
    kTexFormatReserved22 = 22,
    kTexFormatRGBFloat = 23,
    kTexFormatCrunch28 = 28,
    kTexFormatCrunch29 = 29,
    kTexFormatPVRTC_RGB_2BPP = 30,
    kTexFormatPVRTC_RGBA_2BPP = 31,
    kTexFormatPVRTC_RGB_4BPP = 32,
    kTexFormatPVRTC_RGBA_4BPP = 33,
    kTexFormatETC1_RGB = 34,
    kTexFormatATC_RGB = 35,
    kTexFormatATC_RGBA = 36,
    kTexFormatEAC_R11 = 41,
    kTexFormatEAC_R11_SIGNED = 42,
    kTexFormatEAC_RG11 = 43,
    kTexFormatEAC_RG11_SIGNED = 44,
    kTexFormatETC2_RGB8 = 45,
    kTexFormatETC2_RGB8A1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatReserved60 = 60,
    kTexFormatReserved61 = 61,
    kTexFormatTotalCount = 62, // ids 0-61 index per-format tables (the device's support table too)
    kTexFormatABGR32 = 1000, // images only, never a texture format
    kTexFormatLuminance8 = 1001, // exists only inside the converters
};

// Kinds of a descriptor.
enum : int32_t
{
    kTextureFormatKindUNorm = 1,
    kTextureFormatKindFloat = 256,
    kTextureFormatKindHalf = 65536,
};

struct TextureFormatChannel
{
    int32_t bits;
    int32_t shift;
    int32_t mask;
};

// Bit layout of an uncompressed format. Integer layouts give each channel's bit field in the
// little-endian pixel word; float and half layouts give the component index (bits 1, shift
// index, mask 1 << index).
struct TextureFormatDescriptor
{
    int32_t kind;
    int32_t bytesPerPixel;
    TextureFormatChannel luminance;
    TextureFormatChannel alpha;
    TextureFormatChannel red;
    TextureFormatChannel green;
    TextureFormatChannel blue;
};

int32_t GetBytesPerPixel(TextureFormat format);
int32_t GetRowBytes(int32_t width, TextureFormat format);
constexpr int32_t GetImagePaddingBytes()
{
    return 16;
}

bool IsValidTextureFormat(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);
bool HasAlphaTextureFormat(TextureFormat format);
bool IsHalfFormat(TextureFormat format);
bool IsFloatFormat(TextureFormat format);
bool IsASTCFormat(TextureFormat format);
bool IsPVRTCFormat(TextureFormat format);
bool IsETCFormat(TextureFormat format); // ETC1_RGB and the three ETC2 colour formats
int32_t GetASTCBlockSize(TextureFormat format); // side of the square block; 0 for other formats
int32_t GetTextureFormatBlockSize(TextureFormat format);
int32_t GetMinimumImageDimension(TextureFormat format);
const TextureFormatDescriptor& GetTextureFormatDescriptor(TextureFormat format);

// Render-texture format ids (a different id space).
bool IsDepthRenderTextureFormat(int32_t format);
bool IsHalfOrDepthRenderTextureFormat(int32_t format);
bool IsFloatRenderTextureFormat(int32_t format);

// Bytes of one level; 0 for an empty size, an id without a layout, or a size that does not fit
// 31 bits (sizes come from files, and every buffer size derived from them must stay exact).
int32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format);
int32_t CalculateMipCount(int32_t width, int32_t height, int32_t depth);
// Bytes of the first levelCount levels; 0 when the sum would not fit 31 bits.
int32_t CalculateMipChainSize(int32_t width, int32_t height, TextureFormat format, int32_t levelCount);
int32_t CalculateFullMipChainSize(int32_t width, int32_t height, TextureFormat format);
