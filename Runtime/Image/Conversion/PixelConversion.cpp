/*
 * Converts rows of pixels between formats, with ARGB32 as the common middle form: bytes in the
 * order alpha, red, green, blue. Each eight-bit format has one conversion to it and one from it,
 * and RowConversionPlan chains the two through a scratch row when neither side is ARGB32. Float
 * and half pixels pass through four floats in red, green, blue, alpha order and meet the eight-bit
 * formats at ARGB32.
 */
#include "Runtime/Image/Conversion/PixelConversion.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Image/Conversion/HalfConversion.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace
{
// Each channel's share of the luminance by byte value. The products are truncated, so the largest
// sum is 76 + 149 + 29 = 254: it fits a byte, and white gives 254.
struct LuminanceWeights
{
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
};

// Built once for every thread: the first conversions may race on different threads.
const LuminanceWeights& GetLuminanceWeights()
{
    // call_once makes other threads wait until the tables are full; after that they are only read.
    static LuminanceWeights weights;
    static std::once_flag once;
    std::call_once(once, [] {
        for (int v = 0; v < 256; ++v)
        {
            const float value = static_cast<float>(v);
            weights.red[v] = static_cast<uint8_t>(value * 0.299f);
            weights.green[v] = static_cast<uint8_t>(value * 0.587f);
            weights.blue[v] = static_cast<uint8_t>(value * 0.114f);
        }
    });
    return weights;
}

// memcpy works at any alignment, while reading through a uint16_t pointer would need an aligned
// address.
inline uint16_t LoadWord(const uint8_t* p)
{
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

inline void StoreWord(uint8_t* p, uint32_t v)
{
    const uint16_t w = static_cast<uint16_t>(v);
    memcpy(p, &w, 2);
}

// 15 becomes 255 and 8 becomes 136, so both ends of the byte range are reached exactly.
inline uint8_t Widen4(uint32_t v)
{
    return static_cast<uint8_t>(v * 17);
}
// Repeats the top bits in the low ones, so that 31 becomes 255 rather than 248, and 16 becomes
// 132. Shifting right by 3 gives the original value back.
inline uint8_t Widen5(uint32_t v)
{
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
inline uint8_t Widen6(uint32_t v)
{
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

inline void SetARGB(uint8_t* out, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    out[0] = a;
    out[1] = r;
    out[2] = g;
    out[3] = b;
}

// Byte k of each destination pixel is byte Ik of the source pixel (four-byte layouts). The
// source may be the destination: each pixel is read whole before it is written.
template<int I0, int I1, int I2, int I3> void ShuffleBytesOfRow(const uint8_t* s, uint8_t* d, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, s += 4, d += 4)
    {
        const uint8_t p[4] = {s[0], s[1], s[2], s[3]};
        d[0] = p[I0];
        d[1] = p[I1];
        d[2] = p[I2];
        d[3] = p[I3];
    }
}

// Float-family pixel in r, g, b, a order; absent channels are 1.
struct FloatPixel
{
    float c[4];
    // Tells a channel that was read from one that was filled in with 1.
    bool present[4];
};

// Float formats are copied in the switch. Half formats only set the count there and are widened
// afterwards. An RFloat pixel of 0.25 reads as 0.25, 1, 1, 1, with only the first channel present.
void ReadFloatFamilyPixel(const uint8_t* p, TextureFormat format, FloatPixel& out)
{
    float f[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint16_t h[4];
    int count = 0;
    switch (format)
    {
    case kTexFormatRFloat: count = 1; memcpy(f, p, 4); break;
    case kTexFormatRGFloat: count = 2; memcpy(f, p, 8); break;
    case kTexFormatRGBFloat: count = 3; memcpy(f, p, 12); break;
    case kTexFormatRGBAFloat: count = 4; memcpy(f, p, 16); break;
    case kTexFormatARGBFloat:
    {
        float argb[4];
        memcpy(argb, p, 16);
        f[0] = argb[1];
        f[1] = argb[2];
        f[2] = argb[3];
        f[3] = argb[0];
        count = 4;
        break;
    }
    case kTexFormatRHalf: count = 1; break;
    case kTexFormatRGHalf: count = 2; break;
    case kTexFormatRGBAHalf: count = 4; break;
    default: break;
    }
    if (IsHalfFormat(format))
    {
        memcpy(h, p, static_cast<size_t>(count) * 2);
        for (int i = 0; i < count; ++i)
            f[i] = HalfToFloat(h[i]);
    }
    for (int i = 0; i < 4; ++i)
    {
        out.c[i] = f[i];
        out.present[i] = i < count;
    }
}

// Writes the leading channels that the format stores and drops the rest; ARGBFloat moves alpha to
// the front.
void WriteFloatFamilyPixel(uint8_t* p, TextureFormat format, const float* rgba)
{
    switch (format)
    {
    case kTexFormatRFloat: memcpy(p, rgba, 4); break;
    case kTexFormatRGFloat: memcpy(p, rgba, 8); break;
    case kTexFormatRGBFloat: memcpy(p, rgba, 12); break;
    case kTexFormatRGBAFloat: memcpy(p, rgba, 16); break;
    case kTexFormatARGBFloat:
    {
        const float argb[4] = {rgba[3], rgba[0], rgba[1], rgba[2]};
        memcpy(p, argb, 16);
        break;
    }
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    {
        const int count = format == kTexFormatRHalf ? 1 : format == kTexFormatRGHalf ? 2 : 4;
        uint16_t h[4];
        for (int i = 0; i < count; ++i)
            h[i] = FloatToHalf(rgba[i]);
        memcpy(p, h, static_cast<size_t>(count) * 2);
        break;
    }
    default:
        break;
    }
}

inline uint8_t FloatChannelToByte(float x)
{
    // The test is negated because ordered comparisons with NaN are false; x < 0 would let NaN
    // reach the cast below.
    if (!(x >= 0.0f)) // negative or NaN
        return 0;
    if (x > 1.0f)
        return 255;
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5, then 128, and 1.0 still gives 255.
    return static_cast<uint8_t>(static_cast<int>(x * 255.0f + 0.5f));
}
} // namespace

// These are the formats that both ConvertRowToARGB32 and ConvertRowFromARGB32 have a case for. The
// blitters use this as a gate before converting, so a format added here needs a case in both.
bool IsEightBitFamilyFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatLuminance8:
    case kTexFormatAlpha8:
    case kTexFormatRGB565:
    case kTexFormatRGB24:
    case kTexFormatARGB4444:
    case kTexFormatARGB32:
    case kTexFormatBGR24:
    case kTexFormatABGR32:
    case kTexFormatRGBA4444:
    case kTexFormatBGRA32:
    case kTexFormatRGBA32:
        return true;
    default:
        return false;
    }
}

bool IsFloatFamilyFormat(TextureFormat format)
{
    return IsFloatFormat(format) || IsHalfFormat(format);
}

// Alpha becomes 255 where the source has none, while Alpha8 keeps its alpha and gets black colour.
// So Alpha8 turned into RGB24 comes out black. An unlisted format leaves the output row as it was.
void ConvertRowToARGB32(const uint8_t* s, TextureFormat sourceFormat, uint8_t* d, int32_t count)
{
    switch (sourceFormat)
    {
    case kTexFormatLuminance8:
        for (int32_t i = 0; i < count; ++i, d += 4)
            SetARGB(d, 255, s[i], s[i], s[i]);
        break;
    case kTexFormatAlpha8:
        for (int32_t i = 0; i < count; ++i, d += 4)
            SetARGB(d, s[i], 0, 0, 0);
        break;
    case kTexFormatRGB565:
        for (int32_t i = 0; i < count; ++i, s += 2, d += 4)
        {
            // Red sits in bits 11 to 15, green in 5 to 10 and blue in 0 to 4; 0xF800 gives opaque
            // pure red.
            const uint32_t v = LoadWord(s);
            SetARGB(d, 255, Widen5(v >> 11), Widen6((v >> 5) & 63), Widen5(v & 31));
        }
        break;
    case kTexFormatRGB24:
        for (int32_t i = 0; i < count; ++i, s += 3, d += 4)
            SetARGB(d, 255, s[0], s[1], s[2]);
        break;
    case kTexFormatBGR24:
        for (int32_t i = 0; i < count; ++i, s += 3, d += 4)
            SetARGB(d, 255, s[2], s[1], s[0]);
        break;
    case kTexFormatARGB4444:
        for (int32_t i = 0; i < count; ++i, s += 2, d += 4)
        {
            const uint32_t v = LoadWord(s);
            SetARGB(d, Widen4(v >> 12), Widen4((v >> 8) & 15), Widen4((v >> 4) & 15), Widen4(v & 15));
        }
        break;
    case kTexFormatRGBA4444:
        for (int32_t i = 0; i < count; ++i, s += 2, d += 4)
        {
            const uint32_t v = LoadWord(s);
            SetARGB(d, Widen4(v & 15), Widen4(v >> 12), Widen4((v >> 8) & 15), Widen4((v >> 4) & 15));
        }
        break;
    case kTexFormatARGB32:
        memmove(d, s, static_cast<size_t>(count) * 4);
        break;
    case kTexFormatABGR32:
        ShuffleBytesOfRow<0, 3, 2, 1>(s, d, count);
        break;
    case kTexFormatBGRA32:
        ShuffleBytesOfRow<3, 2, 1, 0>(s, d, count);
        break;
    case kTexFormatRGBA32:
        // Alpha moves from byte 3 to byte 0. The way back needs the opposite rotation, 1, 2, 3, 0,
        // while the ABGR and BGRA shuffles are their own inverses.
        ShuffleBytesOfRow<3, 0, 1, 2>(s, d, count);
        break;
    default:
        break;
    }
}

// Packed formats keep the top bits of each channel without rounding, so red 255 becomes 31 in
// RGB565. A format without alpha drops it and does not blend it into the colour.
void ConvertRowFromARGB32(const uint8_t* s, uint8_t* d, TextureFormat destinationFormat, int32_t count)
{
    switch (destinationFormat)
    {
    case kTexFormatLuminance8:
    {
        const LuminanceWeights& w = GetLuminanceWeights();
        for (int32_t i = 0; i < count; ++i, s += 4)
            d[i] = static_cast<uint8_t>(w.red[s[1]] + w.green[s[2]] + w.blue[s[3]]);
        break;
    }
    case kTexFormatAlpha8:
        for (int32_t i = 0; i < count; ++i, s += 4)
            d[i] = s[0];
        break;
    case kTexFormatRGB565:
        for (int32_t i = 0; i < count; ++i, s += 4, d += 2)
            StoreWord(d, (uint32_t(s[1] >> 3) << 11) | (uint32_t(s[2] >> 2) << 5) | (s[3] >> 3));
        break;
    case kTexFormatRGB24:
        for (int32_t i = 0; i < count; ++i, s += 4, d += 3)
        {
            d[0] = s[1];
            d[1] = s[2];
            d[2] = s[3];
        }
        break;
    case kTexFormatBGR24:
        for (int32_t i = 0; i < count; ++i, s += 4, d += 3)
        {
            d[0] = s[3];
            d[1] = s[2];
            d[2] = s[1];
        }
        break;
    case kTexFormatARGB4444:
        for (int32_t i = 0; i < count; ++i, s += 4, d += 2)
            StoreWord(d, (uint32_t(s[0] >> 4) << 12) | (uint32_t(s[1] >> 4) << 8) | (uint32_t(s[2] >> 4) << 4) | (s[3] >> 4));
        break;
    case kTexFormatRGBA4444:
        for (int32_t i = 0; i < count; ++i, s += 4, d += 2)
            StoreWord(d, (uint32_t(s[1] >> 4) << 12) | (uint32_t(s[2] >> 4) << 8) | (uint32_t(s[3] >> 4) << 4) | (s[0] >> 4));
        break;
    case kTexFormatARGB32:
        memmove(d, s, static_cast<size_t>(count) * 4);
        break;
    case kTexFormatABGR32:
        ShuffleBytesOfRow<0, 3, 2, 1>(s, d, count);
        break;
    case kTexFormatBGRA32:
        ShuffleBytesOfRow<3, 2, 1, 0>(s, d, count);
        break;
    case kTexFormatRGBA32:
        ShuffleBytesOfRow<1, 2, 3, 0>(s, d, count);
        break;
    default:
        break;
    }
}

// Values are clamped to the range 0 to 1 on the way, so floats brighter than white become 255.
void ConvertFloatRowToARGB32(const uint8_t* s, TextureFormat sourceFormat, uint8_t* d, int32_t count)
{
    const int32_t bpp = GetBytesPerPixel(sourceFormat);
    FloatPixel pixel;
    for (int32_t i = 0; i < count; ++i, s += bpp, d += 4)
    {
        ReadFloatFamilyPixel(s, sourceFormat, pixel);
        // Channels the source lacks (alpha included) are opaque white.
        SetARGB(d, pixel.present[3] ? FloatChannelToByte(pixel.c[3]) : 255,
            pixel.present[0] ? FloatChannelToByte(pixel.c[0]) : 255, pixel.present[1] ? FloatChannelToByte(pixel.c[1]) : 255,
            pixel.present[2] ? FloatChannelToByte(pixel.c[2]) : 255);
    }
}

void ConvertARGB32RowToFloat(const uint8_t* s, uint8_t* d, TextureFormat destinationFormat, int32_t count)
{
    const int32_t bpp = GetBytesPerPixel(destinationFormat);
    for (int32_t i = 0; i < count; ++i, s += 4, d += bpp)
    {
        // 255 maps to exactly 1.0, and FloatChannelToByte turns each result back into the same
        // byte.
        const float rgba[4] = {s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f, s[0] / 255.0f};
        WriteFloatFamilyPixel(d, destinationFormat, rgba);
    }
}

// There is no byte step between the formats, so values outside 0 to 1 are not clamped. RFloat to
// RGBAFloat fills green, blue and alpha with 1.
void ConvertFloatRow(const uint8_t* s, TextureFormat sourceFormat, uint8_t* d, TextureFormat destinationFormat,
    int32_t count)
{
    const int32_t sourceBpp = GetBytesPerPixel(sourceFormat);
    const int32_t destinationBpp = GetBytesPerPixel(destinationFormat);
    FloatPixel pixel;
    for (int32_t i = 0; i < count; ++i, s += sourceBpp, d += destinationBpp)
    {
        ReadFloatFamilyPixel(s, sourceFormat, pixel);
        WriteFloatFamilyPixel(d, destinationFormat, pixel.c);
    }
}

RowConversionPlan::RowConversionPlan(TextureFormat sourceFormat, TextureFormat destinationFormat)
    : m_Source(sourceFormat)
    , m_Destination(destinationFormat)
{
}

RowConversionPlan::~RowConversionPlan()
{
    if (m_Temp != nullptr)
        FreeLabeled(m_Temp, kMemTempAlloc);
}

// If either side is ARGB32, one conversion is enough and no scratch row is used. Otherwise the
// call writes to the plan's own scratch row, so two threads must not use one plan at once.
void RowConversionPlan::Convert(const uint8_t* source, uint8_t* destination, int32_t count)
{
    if (m_Source == kTexFormatARGB32)
    {
        ConvertRowFromARGB32(source, destination, m_Destination, count);
        return;
    }
    if (m_Destination == kTexFormatARGB32)
    {
        ConvertRowToARGB32(source, m_Source, destination, count);
        return;
    }
    // The scratch row only grows. Its old contents are not needed, so it is freed before the
    // larger one is allocated, with no copy.
    if (count > m_TempPixels)
    {
        if (m_Temp != nullptr)
            FreeLabeled(m_Temp, kMemTempAlloc);
        m_TempPixels = count;
        m_Temp = static_cast<uint8_t*>(
            MallocLabeled(static_cast<size_t>(count + 1) * 4, 16, kMemTempAlloc, 0, "", __LINE__));
    }
    ConvertRowToARGB32(source, m_Source, m_Temp, count);
    ConvertRowFromARGB32(m_Temp, destination, m_Destination, count);
}
