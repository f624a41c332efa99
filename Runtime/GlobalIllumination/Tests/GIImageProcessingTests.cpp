/*
 * Checks the byte-level steps applied to lightmap-like RGBA images: moving alpha to the end,
 * filling uncovered texels from their neighbours, halving the size, and the chain of these. Alpha
 * 0 means a texel is uncovered, and a chart map can limit which neighbours may fill it. Most
 * expected bytes are worked out by hand, while the large image is compared with a small tile
 * computed separately. The channel gamma curve is tested piece by piece at the end.
 */
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/GlobalIllumination/GIImageProcessing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Image = std::vector<uint8_t>;

// Four zero bytes per texel, so an image starts with no covered texels.
Image Transparent(int width, int height)
{
    return Image(size_t(width) * size_t(height) * 4, 0);
}

// Rows are packed without padding, so the width must be the one the image was built with: (2, 1)
// in a width of 3 starts at byte 20.
void SetTexel(Image& image, int width, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    uint8_t* texel = image.data() + (size_t(y) * width + x) * 4;
    texel[0] = r;
    texel[1] = g;
    texel[2] = b;
    texel[3] = a;
}

// The width is that of the data now in the buffer, which may be smaller than at creation: after an
// in-place halving of a 4 x 2 image, rows are 2 texels long.
const uint8_t* Texel(const Image& image, int width, int x, int y)
{
    return image.data() + (size_t(y) * width + x) * 4;
}

TEST(GIImageProcessingTest, SwizzleMovesAlphaFromFirstToLast)
{
    uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The count is in texels, not bytes: 2 covers the eight bytes.
    SwizzleARGBToRGBA(pixels, 2);
    const uint8_t expected[8] = {2, 3, 4, 1, 6, 7, 8, 5};
    EXPECT_EQ(0, std::memcmp(pixels, expected, 8));
}

// One covered neighbour of the centre's chart: its alpha, each colour channel the same or one
// less (single-precision truncation), a zero channel stays zero.
TEST(GIImageProcessingTest, LoneSameChartNeighbourGivesItsAlphaAndColour)
{
    const uint8_t cases[][4] = {{200, 0, 77, 128}, {255, 255, 255, 255}, {1, 2, 3, 1}, {90, 180, 33, 77}};
    for (const auto& colour : cases)
    {
        Image source = Transparent(3, 3);
        // The covered texel touches the centre only diagonally, so this also shows that diagonal
        // neighbours take part.
        SetTexel(source, 3, 2, 2, colour[0], colour[1], colour[2], colour[3]);
        Image target = Transparent(3, 3);
        const std::vector<int32_t> charts(9, 7);
        DilateImagePass(source.data(), target.data(), 3, 3, charts.data());
        const uint8_t* filled = Texel(target, 3, 1, 1);
        EXPECT_EQ(colour[3], filled[3]);
        for (int channel = 0; channel < 3; ++channel)
        {
            EXPECT_LE(filled[channel], colour[channel]);
            EXPECT_GE(int(filled[channel]), int(colour[channel]) - 1);
            if (colour[channel] == 0)
            {
                EXPECT_EQ(0, filled[channel]);
            }
        }
        EXPECT_EQ(0, std::memcmp(Texel(target, 3, 2, 2), colour, 4)) << "covered texels are copied";
        EXPECT_EQ(0, Texel(target, 3, 0, 0)[3]) << "(0, 0) is two texels away";
    }
}

TEST(GIImageProcessingTest, NeighboursOfOtherChartsLeaveTheTexelUnwritten)
{
    Image source = Transparent(3, 1);
    SetTexel(source, 3, 0, 0, 10, 20, 30, 255);
    SetTexel(source, 3, 2, 0, 10, 20, 30, 255);
    Image target = Transparent(3, 1);
    // A colour with zero alpha, so a texel left alone can be told from one written with zeros.
    SetTexel(target, 3, 1, 0, 9, 9, 9, 0);
    // Both covered neighbours belong to chart 1 and the centre to chart 2, so neither may fill it.
    const int32_t charts[3] = {1, 2, 1};
    DilateImagePass(source.data(), target.data(), 3, 1, charts);
    const uint8_t untouched[4] = {9, 9, 9, 0};
    EXPECT_EQ(0, std::memcmp(Texel(target, 3, 1, 0), untouched, 4));
    // Without a chart map both count.
    DilateImagePass(source.data(), target.data(), 3, 1, nullptr);
    EXPECT_EQ(255, Texel(target, 3, 1, 0)[3]);
}

// Colour averaged weighted by alpha, alpha the mean over the covered neighbours only.
TEST(GIImageProcessingTest, FillWeighsColourByAlpha)
{
    // Alpha 255 weighs 1 and alpha 85 weighs 1/3. The empty centre lies between the two and is
    // filled from both.
    Image source = Transparent(3, 1);
    SetTexel(source, 3, 0, 0, 255, 0, 0, 255);
    SetTexel(source, 3, 2, 0, 0, 0, 255, 85);
    Image target = Transparent(3, 1);
    DilateImagePass(source.data(), target.data(), 3, 1, nullptr);
    const uint8_t* filled = Texel(target, 3, 1, 0);
    EXPECT_EQ(191, filled[0]); // 255 x 1 / (1 + 1/3), truncated
    // 255 x 1/3 / (1 + 1/3) is 63.75, cut to 63.
    EXPECT_EQ(63, filled[2]);
    EXPECT_EQ(170, filled[3]); // (1 + 1/3) / 2 x 255
}

// The neighbourhood is clipped at the border, never wrapped to the other side of the image.
TEST(GIImageProcessingTest, NeighbourhoodDoesNotWrapAroundRows)
{
    Image source = Transparent(3, 3);
    // In memory (2, 0) comes right before (0, 1), so a neighbour lookup without clipping would
    // fill that texel by mistake. (1, 1) is a true diagonal neighbour, while (2, 2) is two rows
    // away.
    SetTexel(source, 3, 2, 0, 50, 60, 70, 255);
    Image target = Transparent(3, 3);
    DilateImagePass(source.data(), target.data(), 3, 3, nullptr);
    EXPECT_EQ(0, Texel(target, 3, 0, 1)[3]);
    EXPECT_EQ(255, Texel(target, 3, 1, 1)[3]);
    EXPECT_EQ(0, Texel(target, 3, 2, 2)[3]);
}

TEST(GIImageProcessingTest, DownsampleAveragesBlocksTruncated)
{
    Image image = Transparent(4, 2);
    SetTexel(image, 4, 0, 0, 10, 0, 255, 1);
    SetTexel(image, 4, 1, 0, 11, 0, 255, 1);
    SetTexel(image, 4, 0, 1, 12, 0, 255, 1);
    SetTexel(image, 4, 1, 1, 13, 3, 254, 0);
    SetTexel(image, 4, 2, 0, 100, 100, 100, 100);
    // Works in place, leaving the 2 x 1 result packed at the front. Red sums to 46 and gives 11,
    // blue 1019 gives 254, and alpha 3 gives 0. In the second block the empty texels count as
    // zeros, so 100 becomes 25.
    DownsampleImage2x2(image.data(), 4, 2);
    const uint8_t first[4] = {11, 0, 254, 0};
    const uint8_t second[4] = {25, 25, 25, 25};
    EXPECT_EQ(0, std::memcmp(Texel(image, 2, 0, 0), first, 4));
    EXPECT_EQ(0, std::memcmp(Texel(image, 2, 1, 0), second, 4));
}

// Each pass reaches one texel further; the result is the downsampled image.
TEST(GIImageProcessingTest, PassesDilateFurtherThenDownsample)
{
    for (const int passes : {1, 2})
    {
        Image image = Transparent(4, 4);
        // One covered corner: the first pass fills up to (1, 1), the second up to (2, 2). Block
        // (1, 1) then has one covered texel in four, and 255 / 4 is cut to 63.
        SetTexel(image, 4, 0, 0, 100, 100, 100, 255);
        Image out(4 * 4, 0);
        ASSERT_TRUE(DilateAndDownsample(image.data(), 4, 4, 1, passes, out.data(), nullptr));
        // Block (1, 1) holds texels 2..3: only the second pass reaches (2, 2).
        EXPECT_EQ(passes == 2 ? 63 : 0, Texel(out, 2, 1, 1)[3]) << passes;
        EXPECT_EQ(255, Texel(out, 2, 0, 0)[3]);
    }
}

// Images past the stack scratch size take the heap and give the same result.
TEST(GIImageProcessingTest, LargeImagesMatchTheirTiles)
{
    const int size = 128;
    Image image = Transparent(size, size);
    // Rows 5 apart leave gaps that one pass cannot close, so filled and empty texels both occur.
    // The largest alpha is 40 + 126 = 166, so it never wraps to 0.
    for (int y = 0; y < size; y += 5)
        for (int x = 0; x < size; x += 3)
            SetTexel(image, size, x, y, uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(40 + x));
    Image out(size_t(size / 2) * (size / 2) * 4, 0);
    ASSERT_TRUE(DilateAndDownsample(image.data(), size, size, 1, 1, out.data(), nullptr));
    // A tile copied out with its one-texel border dilates and halves to the same texels.
    const int tile = 16;
    // The copy starts at (31, 31), so its inner part begins at image texel 32, which is output
    // texel 16. One border texel is enough for a single pass.
    Image small = Transparent(tile + 2, tile + 2);
    for (int y = 0; y < tile + 2; ++y)
        std::memcpy(small.data() + size_t(y) * (tile + 2) * 4, Texel(image, size, 31, 31 + y), size_t(tile + 2) * 4);
    Image dilated = Transparent(tile + 2, tile + 2);
    DilateImagePass(small.data(), dilated.data(), tile + 2, tile + 2, nullptr);
    for (int y = 0; y < tile / 2; ++y)
        for (int x = 0; x < tile / 2; ++x)
            for (int channel = 0; channel < 4; ++channel)
            {
                // Averages the block by hand with the same truncation. For x = 3 it reads tile
                // columns 7 and 8, which are image columns 38 and 39 and so output column 19.
                unsigned sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += Texel(dilated, tile + 2, 1 + 2 * x + dx, 1 + 2 * y + dy)[channel];
                ASSERT_EQ(sum >> 2, Texel(out, size / 2, 16 + x, 16 + y)[channel]);
            }
}

TEST(GIImageProcessingTest, WithoutPostProcessingTheImageIsCopied)
{
    Image image = Transparent(2, 2);
    // Colour under zero alpha must survive too, since the copy is byte for byte. The 0xEE fill
    // would expose bytes that were not written.
    SetTexel(image, 2, 0, 0, 1, 2, 3, 0);
    Image out(16, 0xEE);
    ASSERT_TRUE(PostProcessGIImage(image.data(), 2, 2, out.data(), 1, 1, false, nullptr));
    EXPECT_EQ(image, out);
}

// Negative input clamps to 0, small values follow the straight 12.92 slope, the middle follows the
// sRGB curve and values above 1 follow a 1/2.2 power.
TEST(GIImageProcessingTest, LinearToGammaPieces)
{
    EXPECT_EQ(0.0f, LinearToGammaChannel(-1.0f));
    EXPECT_FLOAT_EQ(0.002f * 12.92f, LinearToGammaChannel(0.002f));
    EXPECT_NEAR(0.7353569f, LinearToGammaChannel(0.5f), 1e-6f);
    EXPECT_EQ(1.0f, LinearToGammaChannel(1.0f));
    EXPECT_FLOAT_EQ(std::pow(4.0f, 1.0f / 2.2f), LinearToGammaChannel(4.0f));
    // The inverse must undo both curved pieces. The tolerance grows with the value: 4e-5 at 3.0.
    for (const float value : {0.01f, 0.2f, 0.5f, 0.9f, 3.0f})
        EXPECT_NEAR(value, GammaToLinearChannel(LinearToGammaChannel(value)), 1e-5f * (1.0f + value));
}
} // namespace
