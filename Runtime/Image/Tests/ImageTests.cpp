/*
 * Exercises the image containers: ImageReference as a view over memory it is handed, Image as the
 * holder of its own buffer, and the helpers that pad edges and copy compressed blocks. The tests
 * look mainly at sizes, row pitch and whether a data pointer exists, since a layout that cannot
 * hold pixels is signalled by null data. Code that takes an image has to allow for that null.
 */
#include "Runtime/Image/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
TEST(ImageReference, OnlyUncompressedImageFormatsWithASizeKeepTheirData)
{
    uint8_t buffer[256] = {};
    struct Case
    {
        int32_t width, height;
        TextureFormat format;
        bool hasData;
    };
    const Case cases[] = {
        {4, 4, kTexFormatDXT1, false},
        {4, 4, kTexFormatABGR32, true},
        {0, 4, kTexFormatRGBA32, false},
        {4, 4, kTexFormatR16, false},
        {4, 4, kTexFormatRGBFloat, true},
        {4, 4, kTexFormatPacked16, true},
        {4, 4, kTexFormatReserved22, false},
        {4, 4, kTexFormatLuminance8, false},
        {4, 4, 0, false},
    };
    for (const Case& c : cases)
    {
        const ImageReference view(c.width, c.height, 16, c.format, buffer);
        // The buffer passed in is never null, so a null here comes from the format or the zero
        // size alone. The width is kept even when the data is dropped, so a non-zero width does
        // not prove there are pixels.
        EXPECT_EQ(view.GetImageData() != nullptr, c.hasData) << c.format;
        EXPECT_EQ(view.GetWidth(), c.width);
    }
    EXPECT_EQ(ImageReference().GetImageData(), nullptr);
}

TEST(ImageReference, SubImageClipsAndKeepsTheRowPitch)
{
    Image image(4, 4, kTexFormatRGBA32);
    // A negative x moves to 0 without shortening the width, so 3 columns remain. The height is cut
    // to the 3 rows below y = 1. Rows still advance by the parent's 4 * 4 = 16 bytes, and the view
    // starts one row in.
    const ImageReference sub = image.GetSubImage(-2, 1, 3, 10);
    EXPECT_EQ(sub.GetWidth(), 3);
    EXPECT_EQ(sub.GetHeight(), 3);
    EXPECT_EQ(sub.GetRowBytes(), 16);
    EXPECT_EQ(sub.GetImageData(), image.GetImageData() + 16);

    // 3 + 0x7FFFFFFF overflows 32 bits, so the clip has to compare against the space left, here 1,
    // instead of adding.
    const ImageReference corner = image.GetSubImage(3, 3, 0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_EQ(corner.GetWidth(), 1);
    EXPECT_EQ(corner.GetHeight(), 1);
    EXPECT_EQ(image.GetSubImage(4, 0, 2, 2).GetImageData(), nullptr);

    const ImageReference none = ImageReference(4, 4, 0, kTexFormatDXT5, nullptr).GetSubImage(0, 0, 2, 2);
    EXPECT_EQ(none.GetFormat(), kTexFormatDXT5);
    EXPECT_EQ(none.GetWidth(), 0);
}

TEST(Image, BufferHoldsRowsAndSixteenSpareBytes)
{
    Image image(3, 2, kTexFormatRGB24);
    EXPECT_EQ(image.GetRowBytes(), 9);
    ASSERT_NE(image.GetImageData(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);
    // 2 rows of 9 bytes plus 16 spare bytes make 34.
    memset(image.GetImageData(), 0xAB, 34); // the whole buffer is the image's
    EXPECT_EQ(Image(3, 2, kTexFormatDXT1).GetImageData(), nullptr);
    EXPECT_EQ(Image(0, 2, kTexFormatRGB24).GetImageData(), nullptr);
    // An image too large to address is refused rather than allocated short.
    EXPECT_EQ(Image(65536, 65536, kTexFormatRGBA32).GetImageData(), nullptr);
}

TEST(Image, ReformatKeepsALargeEnoughBufferUnlessTheSizeMustBeExact)
{
    Image image(4, 4, kTexFormatRGBA32);
    const uint8_t* original = image.GetImageData();
    image.ReformatImage(4, 4, kTexFormatRGB565);
    EXPECT_EQ(image.GetImageData(), original);
    EXPECT_EQ(image.GetRowBytes(), 8);

    Image exact(4, 4, kTexFormatRGBA32);
    // A fresh allocation may land on the old address, so the pointer is not compared here.
    exact.ReformatImage(4, 4, kTexFormatRGB565, true);
    EXPECT_EQ(exact.GetFormat(), kTexFormatRGB565);
    ASSERT_NE(exact.GetImageData(), nullptr);

    // An image that never had a buffer gets one, even when its old fields were larger.
    Image without(8, 8, kTexFormatR16);
    ASSERT_EQ(without.GetImageData(), nullptr);
    without.ReformatImage(2, 2, kTexFormatRGBA32);
    EXPECT_NE(without.GetImageData(), nullptr);
    // A layout without data drops the buffer.
    without.ReformatImage(4, 4, kTexFormatDXT1);
    EXPECT_EQ(without.GetImageData(), nullptr);
}

TEST(Image, SetImageCopiesAndResizeResamples)
{
    Image source(2, 1, kTexFormatAlpha8);
    source.GetImageData()[0] = 0;
    source.GetImageData()[1] = 255;
    Image copy;
    copy.SetImage(source);
    ASSERT_EQ(copy.GetWidth(), 2);
    EXPECT_EQ(copy.GetImageData()[1], 255);
    copy.SetImage(copy); // self: nothing happens

    copy.ResizeImage(4, 1, kTexFormatAlpha8, kBlitModeBilinear);
    ASSERT_EQ(copy.GetWidth(), 4);
    const uint8_t* p = copy.GetImageData();
    EXPECT_EQ(std::vector<int>({p[0], p[1], p[2], p[3]}), std::vector<int>({0, 84, 169, 254}));
}

TEST(Image, PadImageEdgesRepeatsTheBorder)
{
    Image image(4, 3, kTexFormatAlpha8);
    memset(image.GetImageData(), 0, 12);
    const uint8_t used[2][2] = {{1, 2}, {3, 4}}; // rows 0 and 1
    for (int r = 0; r < 2; ++r)
        memcpy(image.GetRowPtr(r), used[r], 2);
    // The 2x2 corner is the used part. The last pixel of each used row spreads right, then the
    // bottom row repeats downwards, so the far corner takes the 4 from (1, 1).
    PadImageEdges(image, 2, 2);
    const uint8_t expected[3][4] = {{1, 2, 2, 2}, {3, 4, 4, 4}, {3, 4, 4, 4}};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(memcmp(image.GetRowPtr(r), expected[r], 4), 0) << r;
}

TEST(Image, CopyCompressedBlocksWidensTheBlockGrid)
{
    // 8x4 DXT1 (two blocks) into a 16x8 grid (four blocks across, two rows).
    std::vector<uint8_t> source(16);
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> destination(64, 0xEE);
    // A DXT1 block is 8 bytes, so the 16 source bytes fill half of the first destination row. The
    // final true clears the other blocks; in the ASTC call below, false leaves them at 0xEE.
    CopyCompressedBlocks(kTexFormatDXT1, source.data(), 8, 4, destination.data(), 16, 8, true);
    EXPECT_EQ(memcmp(destination.data(), source.data(), 16), 0);
    for (int i = 16; i < 64; ++i)
        ASSERT_EQ(destination[i], 0) << i;

    std::vector<uint8_t> astc(32, 7), wide(64, 0xEE);
    CopyCompressedBlocks(kTexFormatASTC_RGB_10x10, astc.data(), 20, 10, wide.data(), 40, 10, false);
    EXPECT_EQ(wide[31], 7);
    EXPECT_EQ(wide[32], 0xEE);
}
} // namespace
