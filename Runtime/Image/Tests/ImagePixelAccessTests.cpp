/*
 * Checks how single pixels, bilinear samples and rectangles are read from raw texture memory and
 * how single pixels are written to it. The uncompressed tests compare hand-computed bytes and
 * colours, while the compressed ones decode a whole level through FullDecode and hold smaller
 * reads against it. Tests on the PixelAccess fixture also count console messages; the captured
 * lines gather in s_Lines, which is cleared where a count has to start afresh.
 */
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Image/ImagePixelAccess.h"
#include "Runtime/Image/Tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <tuple>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using PixelAccess = ImageLogTest;

const char* const kReadMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, "
                                 "RGBAFloat, RGBAHalf or one of supported compressed formats.";

TEST(PixelAccessFormats, ReadAndWriteEveryLayout)
{
    struct ReadCase
    {
        TextureFormat format;
        Bytes bytes;
        ColorRGBA32 expected;
    };
    // Packed 16-bit pixels are little-endian words: bytes 0x21, 0x43 form 0x4321, so ARGB4444 has
    // alpha 4, red 3, green 2, blue 1, and each nibble times 17 gives 68, 51, 34, 17. The half row
    // holds 0.5, 1, -2 and infinity, which clamp and round to 128, 255, 0, 255.
    const ReadCase reads[] = {
        {kTexFormatAlpha8, {51}, {255, 255, 255, 51}},
        {kTexFormatARGB4444, {0x21, 0x43}, {51, 34, 17, 68}},
        {kTexFormatRGBA4444, {0x21, 0x43}, {68, 51, 34, 17}},
        {kTexFormatRGB565, {0x1F, 0xF8}, {255, 0, 255, 255}},
        {kTexFormatBGR24, {1, 2, 3}, {3, 2, 1, 255}},
        {kTexFormatARGB32, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {kTexFormatBGRA32, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {kTexFormatRGBAHalf, {0x00, 0x38, 0x00, 0x3C, 0x00, 0xC0, 0x00, 0x7C}, {128, 255, 0, 255}},
    };
    for (const ReadCase& c : reads)
        EXPECT_EQ(ReadPixel32(c.bytes.data(), c.format), c.expected) << c.format;

    const uint8_t alpha = 51;
    EXPECT_EQ(ReadPixelFloat(&alpha, kTexFormatAlpha8), ColorRGBAf(1, 1, 1, 0.2f));
    // 0x0001 is the smallest half subnormal, 2^-24, and 0x8000 is negative zero. Negative zero
    // compares equal to zero, so only signbit can show that the sign survived. Blue is absent from
    // the format and reads as 1.
    const uint16_t subnormal[2] = {0x0001, 0x8000};
    const ColorRGBAf rg = ReadPixelFloat(reinterpret_cast<const uint8_t*>(subnormal), kTexFormatRGHalf);
    EXPECT_EQ(rg.r, 5.9604645e-8f);
    EXPECT_TRUE(std::signbit(rg.g));
    EXPECT_EQ(rg.b, 1.0f);
    const float argb[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(ReadPixelFloat(reinterpret_cast<const uint8_t*>(argb), kTexFormatARGBFloat), ColorRGBAf(0.5f, 0.75f, 1.0f, 0.25f));

    struct WriteCase
    {
        TextureFormat format;
        ColorRGBAf color;
        Bytes expected;
    };
    // Writing clamps to 0..1 and rounds to nearest. For RGB565, red 1.2 becomes 31, green -0.5
    // becomes 0 and blue 0.5 * 31 = 15.5 becomes 16, giving 0xF810, stored low byte first. RHalf
    // stores red alone, so the 9s must not show up.
    const WriteCase writes[] = {
        {kTexFormatRGB565, {1.2f, -0.5f, 0.5f, 1}, {0x10, 0xF8}},
        {kTexFormatARGB4444, {1, 0.5f, 0, 0.2f}, {0x80, 0x3F}},
        {kTexFormatRGBA4444, {1, 0.5f, 0, 0.2f}, {0x03, 0xF8}},
        {kTexFormatAlpha8, {0, 0, 0, 0.5f}, {128}},
        {kTexFormatABGR32, {1, 0.5f, 0, -1}, {0, 0, 128, 255}},
        {kTexFormatBGR24, {1, 0.5f, 0, 1}, {0, 128, 255}},
        {kTexFormatRHalf, {0.5f, 9, 9, 9}, {0x00, 0x38}},
    };
    for (const WriteCase& c : writes)
    {
        // One guard byte follows the pixel; it must still be 0xCD afterwards, or the write was
        // wider than the format.
        Bytes out(c.expected.size() + 1, 0xCD);
        WritePixelFloat(out.data(), c.color, c.format);
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.expected) << c.format;
        EXPECT_EQ(out.back(), 0xCD) << c.format;
    }
}

TEST_F(PixelAccess, UnsupportedFormatsLogAndGiveWhite)
{
    uint8_t pixel[16] = {};
    EXPECT_EQ(ReadPixelFloat(pixel, kTexFormatR16), ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(CountOf(kReadMessage), 1);
    WritePixelFloat(pixel, ColorRGBAf(0, 0, 0, 0), kTexFormatDXT1);
    EXPECT_EQ(CountOf("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats"), 1);

    s_Lines.clear();
    std::vector<uint8_t> dxt(16 * 16, 0);
    EXPECT_EQ(GetPixel(dxt.data(), 4, 4, kTexFormatDXT5, 0, 1, 1), ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(CountOf(kReadMessage), 1);
    s_Lines.clear();
    ColorRGBAf out[16];
    // PVRTC is refused here because 4x4 is only part of the 16x16 level; a rectangle covering the
    // whole level is accepted, as PVRTCReadsOnlyTheWholeLevel shows.
    EXPECT_FALSE(GetPixels(dxt.data(), 16, 16, kTexFormatPVRTC_RGBA_4BPP, 0, 0, 4, 4, out));
    EXPECT_EQ(CountOf(kReadMessage), 1);
    s_Lines.clear();
    EXPECT_FALSE(GetPixels(dxt.data(), 4, 4, kTexFormatRGB24 + 5, 0, 0, 1, 1, out)); // BGR24: no rectangle reader
    EXPECT_EQ(CountOf(kReadMessage), 1);
}

TEST_F(PixelAccess, RectangleChecksLogOnlyTheLastApplicableMessage)
{
    Bytes level(4 * 4 * 4, 0);
    ColorRGBA32 out[64];
    struct Case
    {
        int32_t x, y, w, h;
        const char* message;
    };
    // Several rows break more than one rule, and one message must win. In the second, x = -2 is
    // wrong too, but only the y overflow 1 + 4 > 4 is reported. A zero width hides the bad x
    // altogether. In the last row 2 + 2147483647 does not fit in 32 bits, so a wrapped sum would
    // look like it was in bounds.
    const Case cases[] = {
        {-1, 0, 0, 1, "Width and height must be positive"},
        {-2, 1, 2, 4, "Texture rectangle is out of bounds (1 + 4 > 4)"},
        {-2, -3, 1, 1, "Texture rectangle is out of bounds (-3 < 0)"},
        {3, 0, 2, 1, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {2, 0, 0x7FFFFFFF, 1, "Texture rectangle is out of bounds (2 + 2147483647 > 4)"},
    };
    for (const Case& c : cases)
    {
        s_Lines.clear();
        EXPECT_FALSE(GetPixels32(level.data(), 4, 4, kTexFormatRGBA32, c.x, c.y, c.w, c.h, out));
        EXPECT_EQ(CountOf(c.message), 1) << c.message;
        EXPECT_EQ(CountOf("Texture rectangle"), c.message[0] == 'T' ? 1 : 0) << c.message;
    }
}

TEST(PixelAccessCoordinates, WrapRepeatsOrClamps)
{
    Bytes level = {10, 20, 30, 40, 50, 60, 70, 80};
    struct Case
    {
        int32_t wrap, x, y;
        float alpha;
    };
    // Wrap 0 repeats and 1 clamps. Repeating has to work below zero as well: x = -5 in a width of
    // 4 lands on 3 and y = -1 in a height of 2 lands on 1, which is the texel 80. A plain C++
    // remainder would give -1 for both.
    const Case cases[] = {
        {0, -1, 0, 40}, {1, -1, 0, 10}, {0, 4, 1, 50}, {1, 9, 9, 80}, {0, -5, -1, 80}, {0, 0x7FFFFFFF, 0, 40},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GetPixel(level.data(), 4, 2, kTexFormatAlpha8, c.wrap, c.x, c.y).a, c.alpha / 255.0f)
            << c.wrap << " " << c.x << "," << c.y;

    Image image(4, 1, kTexFormatRGB565);
    memset(image.GetImageData(), 0, 8);
    // With repeat, x = -1 is the last of four pixels, at byte offset 6.
    SetPixel(image, -1, 0, 0, ColorRGBAf(1.2f, -0.5f, 0.5f, 1));
    uint16_t word;
    memcpy(&word, image.GetImageData() + 6, 2);
    EXPECT_EQ(word, 0xF810);

    // Bilinear: at (0, 0) with repeat the corner texel exactly; the middle blends all four.
    Bytes corners = {0, 255, 255, 0};
    EXPECT_FLOAT_EQ(GetPixelBilinear(corners.data(), 2, 2, kTexFormatAlpha8, 0, 0.0f, 0.0f).a, 0.0f);
    // Coordinates are scaled by the size with no half-texel shift, so 0.25 * 2 = 0.5 sits midway
    // between texels 0 and 1 on both axes: (0 + 255 + 255 + 0) / 4 is half of 255. At -0.25,
    // clamping stays on texel 0, while repeating blends it equally with texel 1.
    EXPECT_FLOAT_EQ(GetPixelBilinear(corners.data(), 2, 2, kTexFormatAlpha8, 0, 0.25f, 0.25f).a, 0.5f);
    EXPECT_FLOAT_EQ(GetPixelBilinear(corners.data(), 2, 2, kTexFormatAlpha8, 1, -0.25f, 0.0f).a, 0.0f);
    EXPECT_FLOAT_EQ(GetPixelBilinear(corners.data(), 2, 2, kTexFormatAlpha8, 0, -0.25f, 0.0f).a, 0.5f);
}

Bytes FullDecode(TextureFormat format, const Bytes& level, int32_t width, int32_t height)
{
    Bytes out(size_t(width) * height * 4, 0);
    EXPECT_TRUE(DecompressNativeTextureFormat(format, width, height, level.data(), level.size(), width, height, out.data()));
    return out;
}

// Region reads of compressed levels agree with decoding the whole level, for every alignment.
TEST(PixelAccessCompressed, RegionsMatchTheWholeLevelDecode)
{
    std::mt19937 random(7);
    struct Case
    {
        TextureFormat format;
        int32_t width, height;
        Bytes level;
    };
    std::vector<Case> cases;
    for (auto [format, width, height] : {std::tuple{kTexFormatETC2_RGBA8, 12, 8}, std::tuple{kTexFormatETC1_RGB, 6, 6},
             std::tuple{kTexFormatETC2_RGB8A1, 8, 4}})
    {
        const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
        // Partial blocks count as whole ones: a 6x6 ETC1 level needs 2 x 2 blocks of 8 bytes, 32
        // in all.
        Bytes level(size_t((width + 3) / 4) * ((height + 3) / 4) * blockBytes);
        for (uint8_t& b : level)
            b = static_cast<uint8_t>(random());
        cases.push_back({format, width, height, level});
    }
    std::ifstream file(ImageFixturePath("astc6x6.astc"), std::ios::binary);
    const Bytes astc((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The first 16 bytes of an .astc file are its header; the decoder is given only the blocks
    // after it.
    cases.push_back({kTexFormatASTC_RGBA_6x6, 13, 9, Bytes(astc.begin() + 16, astc.end())});

    for (const Case& c : cases)
    {
        const Bytes whole = FullDecode(c.format, c.level, c.width, c.height);
        // Steps of 2 and 3 with rectangles of up to 3x2 make reads begin inside blocks and
        // straddle their borders: in 4x4 blocks, x = 2 covers columns 2 to 4. At the right and
        // bottom edges the size is cut down, because an out-of-bounds rectangle would be refused.
        for (int32_t y = 0; y < c.height; y += 3)
            for (int32_t x = 0; x < c.width; x += 2)
            {
                const int32_t w = std::min(3, c.width - x), h = std::min(2, c.height - y);
                std::vector<ColorRGBA32> rect(size_t(w) * h);
                ASSERT_TRUE(GetPixels32(c.level.data(), c.width, c.height, c.format, x, y, w, h, rect.data()));
                for (int32_t j = 0; j < h; ++j)
                    for (int32_t i = 0; i < w; ++i)
                    {
                        const uint8_t* p = whole.data() + (size_t(y + j) * c.width + (x + i)) * 4;
                        ASSERT_EQ(rect[size_t(j) * w + i], ColorRGBA32(p[0], p[1], p[2], p[3]))
                            << c.format << " at " << x + i << "," << y + j;
                    }
                const ColorRGBAf single = GetPixel(c.level.data(), c.width, c.height, c.format, 1, x, y);
                EXPECT_FLOAT_EQ(single.g, whole[(size_t(y) * c.width + x) * 4 + 1] / 255.0f);
            }
    }
}

TEST(PixelAccessCompressed, PVRTCReadsOnlyTheWholeLevel)
{
    // A 4x4 PVRTC level at 4 bits per pixel still takes 32 bytes, the size of the format's 8x8
    // minimum.
    Bytes level(32, 0x5A);
    std::vector<ColorRGBAf> all(16);
    ASSERT_TRUE(GetPixels(level.data(), 4, 4, kTexFormatPVRTC_RGB_4BPP, 0, 0, 4, 4, all.data()));
    const Bytes whole = FullDecode(kTexFormatPVRTC_RGB_4BPP, level, 4, 4);
    EXPECT_FLOAT_EQ(all[5].r, whole[5 * 4] / 255.0f);
}

TEST(PixelAccessUncompressed, RectanglesReadRowMajor)
{
    const float floats[2 * 2 * 4] = {0, 0, 0, 0, 0.5f, 1, 2, 3, 4, 5, 6, 7, -1, 0.25f, 0.75f, 1};
    std::vector<ColorRGBA32> bytes(2);
    // This is the lower row. The 8-bit read clamps and rounds: 4 to 7 all become 255, -1 becomes 0
    // and 0.25 * 255 = 63.75 becomes 64. The float read below takes the right column and returns
    // 2, 3 and -1 unclamped.
    ASSERT_TRUE(GetPixels32(reinterpret_cast<const uint8_t*>(floats), 2, 2, kTexFormatRGBAFloat, 0, 1, 2, 1, bytes.data()));
    EXPECT_EQ(bytes[0], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(bytes[1], ColorRGBA32(0, 64, 191, 255));
    std::vector<ColorRGBAf> colors(2);
    ASSERT_TRUE(GetPixels(reinterpret_cast<const uint8_t*>(floats), 2, 2, kTexFormatRGBAFloat, 1, 0, 1, 2, colors.data()));
    EXPECT_EQ(colors[0], ColorRGBAf(0.5f, 1, 2, 3));
    EXPECT_EQ(colors[1], ColorRGBAf(-1, 0.25f, 0.75f, 1));
}
} // namespace
