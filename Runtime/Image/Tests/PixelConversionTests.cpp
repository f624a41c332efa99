/*
 * Checks pixel conversion and BlitImage by exact result, from single-pixel format changes and half
 * floats up to scaling, flipping, clearing and mip chains. MakeImage fills an image from a list of
 * values and PixelsOf reads one back row by row, so most tests are a source, one call and an
 * expected list. Expected values include the rounding of the integer arithmetic, so a change in
 * weights or sample positions shows up as a difference of one. The FloatBlit tests also watch the
 * console, because an unsupported float operation logs and leaves its destination alone.
 */
#include "Runtime/Image/Conversion/HalfConversion.h"
#include "Runtime/Image/Conversion/PixelConversion.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Image/Tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// The values are copied as one run, so they must match the image's packed rows and not exceed its
// buffer. The format must be one that gets a buffer, since the copy goes straight to
// GetImageData().
template<typename T> Image MakeImage(int32_t width, int32_t height, TextureFormat format, const std::vector<T>& pixels)
{
    Image image(width, height, format);
    memcpy(image.GetImageData(), pixels.data(), pixels.size() * sizeof(T));
    return image;
}

template<typename T> std::vector<T> PixelsOf(const ImageReference& image)
{
    std::vector<T> out;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        const T* row = reinterpret_cast<const T*>(image.GetRowPtr(y));
        // Takes the full row pitch, not width times pixel size, so a view with a wider pitch would
        // also return the bytes beyond its own columns.
        out.insert(out.end(), row, row + image.GetRowBytes() / sizeof(T));
    }
    return out;
}

using Bytes = std::vector<uint8_t>;
using Words = std::vector<uint16_t>;

TEST(PixelConversion, ChannelsMatchByNameWidenByRepeatingAndNarrowByTruncating)
{
    struct Case
    {
        TextureFormat from, to;
        Bytes source, expected;
    };
    // Widening repeats the high bits: 5-bit 10000 becomes 10000100 = 132, and 6-bit 100000 becomes
    // 10000010 = 130. Narrowing drops the low bits without rounding, so 0x7F becomes 7 in four
    // bits. A missing alpha reads as 255, while Alpha8 supplies black as its colour. 16-bit
    // results are listed low byte first: 0x8F70 appears as 0x70, 0x8F.
    const Case cases[] = {
        {kTexFormatRGB565, kTexFormatARGB32, {0xFF, 0xFF}, {255, 255, 255, 255}},
        {kTexFormatRGB565, kTexFormatRGB24, {0x10, 0x84}, {132, 130, 132}}, // 10000 100000 10000
        {kTexFormatARGB32, kTexFormatARGB4444, {0x80, 0xFF, 0x7F, 0x01}, {0x70, 0x8F}},
        {kTexFormatARGB4444, kTexFormatRGBA4444, {0x21, 0x43}, {0x14, 0x32}},
        {kTexFormatRGBA32, kTexFormatBGRA32, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {kTexFormatRGBA32, kTexFormatABGR32, {1, 2, 3, 4}, {4, 3, 2, 1}},
        {kTexFormatBGR24, kTexFormatRGBA32, {1, 2, 3}, {3, 2, 1, 255}},
        {kTexFormatAlpha8, kTexFormatRGB24, {200}, {0, 0, 0}},
        {kTexFormatAlpha8, kTexFormatARGB4444, {0xF0}, {0x00, 0xF0}},
        {kTexFormatRGB24, kTexFormatAlpha8, {1, 2, 3}, {255}},
        {kTexFormatRGBA32, kTexFormatRGB565, {0xFF, 0x7F, 0x08, 0}, {0xE1, 0xFB}}, // 11111 011111 00001
        {kTexFormatRGBA4444, kTexFormatRGB565, {0x00, 0xF8}, {0x40, 0xFC}}, // 15, 8 -> 31, 34
    };
    for (const Case& c : cases)
    {
        Image source = MakeImage(1, 1, c.from, c.source);
        Image destination(1, 1, c.to);
        destination.BlitImage(source);
        const Bytes got(destination.GetImageData(), destination.GetImageData() + c.expected.size());
        EXPECT_EQ(got, c.expected) << c.from << " -> " << c.to;
    }
}

TEST(PixelConversion, LuminanceWeighsTheWidenedColour)
{
    const uint8_t white[3] = {255, 255, 255};
    uint8_t luminance = 0;
    RowConversionPlan(kTexFormatRGB24, kTexFormatLuminance8).Convert(white, &luminance, 1);
    // White loses one step in the weighting and comes out as 254.
    EXPECT_EQ(luminance, 254);
    const uint16_t red565 = 0xF800;
    RowConversionPlan(kTexFormatRGB565, kTexFormatLuminance8).Convert(reinterpret_cast<const uint8_t*>(&red565), &luminance, 1);
    // Red 31 has to be widened to 255 before it is weighted; weighting the raw 5-bit value could
    // not reach 76.
    EXPECT_EQ(luminance, 76);
    const uint8_t grey = 90;
    uint8_t rgb[3];
    RowConversionPlan(kTexFormatLuminance8, kTexFormatRGB24).Convert(&grey, rgb, 1);
    EXPECT_EQ(Bytes(rgb, rgb + 3), Bytes({90, 90, 90}));
}

TEST(PixelConversion, FloatFamilyChannelRules)
{
    Image rfloat = MakeImage<float>(1, 1, kTexFormatRFloat, {0.25f});
    Image half(1, 1, kTexFormatRGBAHalf);
    half.BlitImage(rfloat);
    // 0x3400 is 0.25 and 0x3C00 is 1.0: channels the source lacks are filled with one, alpha and
    // colour alike.
    EXPECT_EQ(PixelsOf<uint16_t>(half), Words({0x3400, 0x3C00, 0x3C00, 0x3C00}));

    Image rgba = MakeImage<float>(1, 1, kTexFormatRGBAFloat, {2.0f, -1.0f, std::nanf(""), 0.5f});
    Image argb(1, 1, kTexFormatARGB32);
    argb.BlitImage(rgba);
    // In ARGB order, alpha 0.5 rounds up to 128, red 2 clamps to 255, and both blue's NaN and
    // green's -1 end as 0. NaN needs care because its comparisons are false, so a clamp can let it
    // through.
    EXPECT_EQ(PixelsOf<uint8_t>(argb), Bytes({128, 255, 0, 0}));

    Image rg = MakeImage<float>(1, 1, kTexFormatRGFloat, {0.5f, 1.0f});
    Image bytes(1, 1, kTexFormatRGBA32);
    bytes.BlitImage(rg);
    EXPECT_EQ(PixelsOf<uint8_t>(bytes), Bytes({128, 255, 255, 255}));

    Image from8 = MakeImage<uint8_t>(1, 1, kTexFormatRGBA32, {255, 0, 51, 102});
    Image argbFloat(1, 1, kTexFormatARGBFloat);
    argbFloat.BlitImage(from8);
    // The bytes are divided by 255, so 102 gives 0.4 and 51 gives 0.2, and alpha moves to the
    // front.
    EXPECT_EQ(PixelsOf<float>(argbFloat), std::vector<float>({0.4f, 1.0f, 0.0f, 0.2f}));
}

TEST(HalfConversion, RoundsToNearestWithTiesAwayFromZero)
{
    struct Case
    {
        float value;
        uint16_t half;
    };
    // The largest finite half is 65504; 65520 lies midway to the next step, 65536, and so rounds
    // away to infinity. At the other end the smallest subnormal is 2^-24: 2^-25 is exactly half of
    // it and rounds up, while 1e-8 is below that and becomes zero. Subnormals count in units of
    // 2^-24, so 3 * 2^-16 is 768 units, 0x0300. Negative zero loses its sign on the way to half,
    // though HalfToFloat keeps it.
    const Case cases[] = {
        {65520.0f, 0x7C00},
        {65504.0f, 0x7BFF},
        {1e-8f, 0x0000},
        {-0.0f, 0x0000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {1.0f + 1.0f / 2048.0f, 0x3C01}, // exactly half an ulp: away from zero
        {std::ldexp(1.0f, -25), 0x0001}, // half the smallest subnormal rounds up
        {std::ldexp(1.0f, -24), 0x0001},
        {std::ldexp(3.0f, -16), 0x0300},
        {-std::ldexp(1.0f, -20), 0x8010},
        {1e10f, 0x7C00},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    // A NaN has all exponent bits set and a non-zero mantissa. With a zero mantissa it would turn
    // into infinity.
    EXPECT_EQ(FloatToHalf(std::nanf("")) & 0x7C00, 0x7C00);
    EXPECT_NE(FloatToHalf(std::nanf("")) & 0x03FF, 0);

    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfToFloat(0x7BFF), 65504.0f);
    EXPECT_TRUE(std::isinf(HalfToFloat(0x7C00)));
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    // Goes through each non-negative finite half, subnormals included. Floats represent them
    // exactly, so the way back must return the same bits.
    for (uint32_t h = 0; h < 0x7C00; ++h)
        ASSERT_EQ(FloatToHalf(HalfToFloat(static_cast<uint16_t>(h))), h == 0 ? 0 : h) << h;
}

TEST(BlitImage, PointAndBilinearSamplePositionsInSixteenSixteen)
{
    struct Case
    {
        BlitMode mode;
        Bytes source;
        int32_t destinationWidth;
        Bytes expected;
    };
    // Point sampling takes the source pixel under each destination centre: 4 to 2 reads positions
    // 1 and 3. Bilinear enlarging runs from first pixel to last: 2 to 4 steps by 65536 / 3 =
    // 21845, giving weights 0, 85, 170, 255 out of 256, and 255 * 85 / 256 truncates to 84. The
    // cut-off step leaves the last weight at 255, hence 254. Bilinear shrinking is centred
    // instead: 4 to 2 samples at 0.5 and 2.5, giving 50 and 225.
    const Case cases[] = {
        {kBlitModePoint, {10, 20, 30, 40}, 2, {20, 40}},
        {kBlitModePoint, {10, 20}, 4, {10, 10, 20, 20}},
        {kBlitModeBilinear, {0, 255}, 4, {0, 84, 169, 254}},
        {kBlitModeBilinear, {0, 100, 200, 250}, 2, {50, 225}},
        {kBlitModeBilinear, {40}, 3, {40, 40, 40}},
        {kBlitModeBilinear, {0, 255, 0}, 1, {255}},
    };
    for (const Case& c : cases)
    {
        Image source = MakeImage(static_cast<int32_t>(c.source.size()), 1, kTexFormatAlpha8, c.source);
        Image destination(c.destinationWidth, 1, kTexFormatAlpha8);
        destination.BlitImage(source, c.mode);
        EXPECT_EQ(PixelsOf<uint8_t>(destination), c.expected) << "mode " << c.mode << " to " << c.destinationWidth;
    }
}

TEST(BlitImage, BilinearRowsAndPackedSamplers)
{
    // Vertical: rows 0 and 255 to four rows.
    Image column = MakeImage<uint8_t>(1, 2, kTexFormatAlpha8, {0, 255});
    Image tall(1, 4, kTexFormatAlpha8);
    tall.BlitImage(column, kBlitModeBilinear);
    EXPECT_EQ(PixelsOf<uint8_t>(tall), Bytes({0, 84, 169, 254}));

    // A view over memory that ends at its last pixel: the right neighbour of the last source
    // pixel, weighted 0, is not read from past the end.
    // (malloc: the sanitizer bounds it to the byte.)
    uint8_t* exact = static_cast<uint8_t*>(malloc(2));
    exact[0] = 0;
    exact[1] = 255;
    Image upscaled(3, 1, kTexFormatAlpha8);
    upscaled.BlitImage(ImageReference(2, 1, 2, kTexFormatAlpha8, exact), kBlitModeBilinear);
    free(exact);
    // Here the step is 65536 / 2 with nothing cut off, so the last sample falls exactly on source
    // pixel 1 and gives the full 255. The middle one is 127.5, truncated.
    EXPECT_EQ(PixelsOf<uint8_t>(upscaled), Bytes({0, 127, 255}));

    // 5-6-5 with 5-bit weights: red 0 and 31 at the midpoint give 15.
    Image rgb565 = MakeImage<uint16_t>(2, 1, kTexFormatRGB565, {0x0000, 0xF800});
    Image wide565(3, 1, kTexFormatRGB565);
    wide565.BlitImage(rgb565, kBlitModeBilinear);
    // The midpoint weight is 16 of 32, and 31 * 16 / 32 = 15.5 truncates to 15.
    EXPECT_EQ(PixelsOf<uint16_t>(wide565), Words({0x0000, 15 << 11, 0xF800}));

    // 4-4-4-4 with 4-bit weights, every nibble on its own.
    Image argb4444 = MakeImage<uint16_t>(2, 1, kTexFormatARGB4444, {0x0F0F, 0xF0F0});
    Image wide4444(3, 1, kTexFormatARGB4444);
    wide4444.BlitImage(argb4444, kBlitModeBilinear);
    // Rising and falling nibbles both meet at 7, from 15 * 8 / 16 = 7.5. A carry or borrow between
    // neighbouring nibbles would upset the even 0x7777.
    EXPECT_EQ(PixelsOf<uint16_t>(wide4444), Words({0x0F0F, 0x7777, 0xF0F0}));
}

TEST(BlitImage, ScalingConvertsThroughTheWorkingFormat)
{
    // RGB24 to RGBA32 bilinear: works in RGBA32, alpha opaque.
    Image rgb = MakeImage<uint8_t>(2, 1, kTexFormatRGB24, {0, 0, 0, 255, 255, 255});
    Image rgba(4, 1, kTexFormatRGBA32);
    rgba.BlitImage(rgb, kBlitModeBilinear);
    // Alpha is 255 in both widened source pixels, so blending leaves it there, while the colour
    // stops at 254 through the cut-off step.
    EXPECT_EQ(PixelsOf<uint8_t>(rgba), Bytes({0, 0, 0, 255, 84, 84, 84, 255, 169, 169, 169, 255, 254, 254, 254, 255}));

    // Point downscale from RGBA32 into RGB565: samples source pixels 1 and 3.
    Image source = MakeImage<uint8_t>(4, 1, kTexFormatRGBA32, {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0});
    Image small(2, 1, kTexFormatRGB565);
    small.BlitImage(source, kBlitModePoint);
    EXPECT_EQ(PixelsOf<uint16_t>(small), Words({0xF800, 0x001F}));
}

TEST(BlitImage, CopyModeTouchesOnlyTheOverlap)
{
    Image source = MakeImage<uint8_t>(3, 2, kTexFormatAlpha8, {1, 2, 3, 4, 5, 6});
    Image destination = MakeImage<uint8_t>(2, 3, kTexFormatAlpha8, {9, 9, 9, 9, 9, 9});
    destination.BlitImage(source, kBlitModeCopy);
    // The shared area is 2x2: the source's third column (3 and 6) is dropped and the destination's
    // third row keeps its 9s.
    EXPECT_EQ(PixelsOf<uint8_t>(destination), Bytes({1, 2, 4, 5, 9, 9}));
    // Unknown modes do nothing.
    destination.BlitImage(Image(2, 3, kTexFormatAlpha8), static_cast<BlitMode>(7));
    EXPECT_EQ(PixelsOf<uint8_t>(destination), Bytes({1, 2, 4, 5, 9, 9}));
}

using FloatBlit = ImageLogTest;

TEST_F(FloatBlit, ScalingFloatsWorksOnlyForSameFormatFourFloatPixels)
{
    Image floats = MakeImage<float>(2, 1, kTexFormatRGBAFloat, {0, 0, 0, 0, 1, 2, 4, 8});
    Image wider(3, 1, kTexFormatRGBAFloat);
    wider.BlitImage(floats, kBlitModePoint); // mode 1 scales bilinearly too
    EXPECT_EQ(PixelsOf<float>(wider), std::vector<float>({0, 0, 0, 0, 0.5f, 1, 2, 4, 1, 2, 4, 8}));
    EXPECT_TRUE(s_Lines.empty());

    struct Case
    {
        TextureFormat from, to;
        const char* message;
    };
    // Two different refusals: a matching pair that is not four full floats gets the first message,
    // and two unlike float formats get the second. RHalf to RGBA32 reports the first even though
    // its formats differ.
    const Case cases[] = {
        {kTexFormatRGBAHalf, kTexFormatRGBAHalf, "Bilinear floating-point blitter is only supported for RGBA float formats"},
        {kTexFormatRGFloat, kTexFormatRGFloat, "Bilinear floating-point blitter is only supported for RGBA float formats"},
        {kTexFormatRGBAHalf, kTexFormatRGBAFloat, "Bilinear floating-point blitter is not supported for different pixel formats"},
        {kTexFormatRGBAFloat, kTexFormatARGBFloat, "Bilinear floating-point blitter is not supported for different pixel formats"},
        {kTexFormatRHalf, kTexFormatRGBA32, "Bilinear floating-point blitter is only supported for RGBA float formats"},
    };
    for (const Case& c : cases)
    {
        s_Lines.clear();
        Image source(2, 2, c.from);
        // Image memory is not assumed to start at zero, so both rows are filled before they serve
        // as a source.
        memset(source.GetImageData(), 0, size_t(source.GetRowBytes()) * 2);
        Image destination(3, 3, c.to);
        // The 0x5A pattern has to survive in full, which shows that a refused blit writes nothing,
        // not even a partial row.
        memset(destination.GetImageData(), 0x5A, size_t(destination.GetRowBytes()) * 3);
        destination.BlitImage(source, kBlitModeBilinear);
        EXPECT_EQ(CountOf(c.message), 1) << c.from << " -> " << c.to;
        for (uint8_t b : PixelsOf<uint8_t>(destination))
            ASSERT_EQ(b, 0x5A) << c.from << " -> " << c.to;
    }
}

TEST_F(FloatBlit, EightBitAndFloatMeetThroughScaledTemporaries)
{
    Image bytes = MakeImage<uint8_t>(2, 1, kTexFormatRGBA32, {0, 0, 0, 255, 255, 255, 255, 255});
    Image floats(3, 1, kTexFormatRGBAFloat);
    floats.BlitImage(bytes, kBlitModeBilinear);
    // The middle pixel is exactly 0.5, so the bytes become floats before they are scaled. Blending
    // as bytes would truncate to 127 and give about 0.498.
    EXPECT_EQ(PixelsOf<float>(floats), std::vector<float>({0, 0, 0, 1, 0.5f, 0.5f, 0.5f, 1, 1, 1, 1, 1}));

    Image back(5, 1, kTexFormatRGBA32);
    back.BlitImage(floats, kBlitModeBilinear);
    // Enlarging 3 to 5 steps by half a pixel, so pixel 2 falls on the source's middle 0.5. Index 8
    // is its red byte, and 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(PixelsOf<uint8_t>(back)[8], 128); // 0.5 rounds up
    EXPECT_TRUE(s_Lines.empty());
}

TEST_F(FloatBlit, ClearImageSetsSelectedChannelsAndRefusesFloats)
{
    Image rgb565 = MakeImage<uint16_t>(2, 1, kTexFormatRGB565, {0x0000, 0x1234});
    rgb565.ClearImage(ColorRGBA32(255, 255, 255, 0), kClearImageColor);
    EXPECT_EQ(PixelsOf<uint16_t>(rgb565), Words({0xFFFF, 0xFFFF}));
    Image untouched = MakeImage<uint16_t>(1, 1, kTexFormatRGB565, {0x1234});
    // RGB565 has no alpha bits, so an alpha-only clear leaves the pixel as it was.
    untouched.ClearImage(ColorRGBA32(255, 255, 255, 255), kClearImageAlpha);
    EXPECT_EQ(PixelsOf<uint16_t>(untouched), Words({0x1234}));

    Image argb = MakeImage<uint8_t>(1, 1, kTexFormatARGB32, {1, 2, 3, 4});
    argb.ClearImage(ColorRGBA32(10, 20, 30, 40), kClearImageAlpha);
    // Alpha is the first byte in ARGB32; the three colour bytes must not change.
    EXPECT_EQ(PixelsOf<uint8_t>(argb), Bytes({40, 2, 3, 4}));
    Image rgba4444 = MakeImage<uint16_t>(1, 1, kTexFormatRGBA4444, {0});
    rgba4444.ClearImage(ColorRGBA32(0xF0, 0x80, 0x10, 0xFF));
    // With no channel argument both colour and alpha are set. Each byte keeps its high nibble:
    // 0xF0, 0x80, 0x10, 0xFF become F, 8, 1, F.
    EXPECT_EQ(PixelsOf<uint16_t>(rgba4444), Words({0xF81F}));

    Image floats = MakeImage<float>(1, 1, kTexFormatRFloat, {0.5f});
    floats.ClearImage(ColorRGBA32(0, 0, 0, 0));
    EXPECT_EQ(CountOf("Clearing float images not supported in player"), 1);
    EXPECT_EQ(PixelsOf<float>(floats), std::vector<float>({0.5f}));
}

TEST(BlitImage, FlipPlaceAndHighQuality)
{
    // Odd heights have a middle row that must stay in place, and a height of 1 must come through
    // unchanged.
    for (int height : {1, 2, 3, 4})
    {
        Bytes rows;
        for (int r = 0; r < height; ++r)
            rows.push_back(static_cast<uint8_t>(r));
        Image image = MakeImage(1, height, kTexFormatAlpha8, rows);
        image.FlipImageY();
        EXPECT_EQ(PixelsOf<uint8_t>(image), Bytes(rows.rbegin(), rows.rend())) << height;
    }

    Image canvas = MakeImage<uint8_t>(3, 2, kTexFormatAlpha8, {0, 0, 0, 0, 0, 0});
    Image stamp = MakeImage<uint8_t>(2, 2, kTexFormatRGBA32, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4});
    // At (-1, 1) the stamp's left column falls off the left edge and its lower row off the bottom.
    // Only its pixel (1, 0), with alpha 2, lands, at canvas (0, 1), which is index 3.
    canvas.BlitImageAt(-1, 1, stamp);
    EXPECT_EQ(PixelsOf<uint8_t>(canvas), Bytes({0, 0, 0, 2, 0, 0}));
    canvas.BlitImageAt(3, 0, stamp); // outside: nothing
    EXPECT_EQ(PixelsOf<uint8_t>(canvas), Bytes({0, 0, 0, 2, 0, 0}));

    // Colour is weighted by alpha: the transparent red pixel adds no red anywhere.
    Image mixed = MakeImage<uint8_t>(2, 1, kTexFormatRGBA32, {255, 0, 0, 0, 0, 0, 255, 255});
    Image resampled(5, 1, kTexFormatRGBA32);
    resampled.BlitImage(mixed, kBlitModeHighQuality);
    const Bytes px = PixelsOf<uint8_t>(resampled);
    for (int i = 0; i < 5; ++i)
    {
        // Red is checked only where alpha is non-zero, since a fully transparent pixel shows no
        // colour.
        if (px[i * 4 + 3] != 0)
        {
            EXPECT_EQ(px[i * 4 + 0], 0) << i;
        }
    }
    EXPECT_EQ(px[4 * 4 + 2], 255);

    // Formats outside the resampling set go through one of it: RGB565 through RGB24.
    Image flat = MakeImage<uint16_t>(2, 2, kTexFormatRGB565, {0x07E0, 0x07E0, 0x07E0, 0x07E0});
    Image big(7, 5, kTexFormatRGB565);
    big.BlitImage(flat, kBlitModeHighQuality);
    // A flat image must stay flat: full green 63 widens to 255 and must narrow back to 63. Filter
    // weights that summed to slightly less than one would give 62 after truncation.
    for (uint16_t w : PixelsOf<uint16_t>(big))
        ASSERT_EQ(w, 0x07E0);
}

TEST(CreateMipMaps, FillsEveryLevelAndAveragesVolumeSlicePairs)
{
    // Levels lie back to back in one buffer: 4x4 at offset 0, 2x2 at 16 and 1x1 at 20. The caller
    // provides room for the whole chain and fills only the first level.
    std::vector<uint8_t> chain(16 + 4 + 1, 0);
    for (int i = 0; i < 16; ++i)
        chain[i] = static_cast<uint8_t>(i < 8 ? 40 : 200);
    CreateMipMaps(chain.data(), 4, 4, 1, kTexFormatAlpha8);
    // Each 2x2 group lies within rows of equal value, so level 1 keeps 40 and 200; the last texel
    // is (40 + 40 + 200 + 200) / 4 = 120.
    EXPECT_EQ(Bytes(chain.begin() + 16, chain.end()), Bytes({40, 40, 200, 200, 120}));

    // 4x4x4 volume: slices of constant 10, 30, 50, 90 -> 2x2x2 of 20 and 70 -> 1x1x1 of 45.
    std::vector<uint8_t> volume(64 + 8 + 1, 0);
    const uint8_t sliceValues[4] = {10, 30, 50, 90};
    for (int s = 0; s < 4; ++s)
        memset(volume.data() + s * 16, sliceValues[s], 16);
    CreateMipMaps(volume.data(), 4, 4, 4, kTexFormatAlpha8);
    EXPECT_EQ(Bytes(volume.begin() + 64, volume.end()), Bytes({20, 20, 20, 20, 70, 70, 70, 70, 45}));
}
} // namespace
