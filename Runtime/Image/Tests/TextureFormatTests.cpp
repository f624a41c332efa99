/*
 * Pins down the size arithmetic and the classification of texture formats with literal numbers.
 * Level and mip chain sizes are compared with worked byte counts, including the zero that stands
 * for empty or oversized input. The class predicates are run over a whole span of ids, so an id
 * wrongly added or dropped shows up, and descriptors are checked field by field.
 */
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// One expected level size; bytes is 0 when a side isn't positive, the format has no size or the
// result doesn't fit.
struct SizeCase
{
    int32_t width, height;
    TextureFormat format;
    int32_t bytes;
};

// ETC and EAC sizes are not rounded to blocks; DXT, ATC and ASTC are; PVRTC has minimum sides.
const SizeCase kSizeCases[] = {
    {5, 5, kTexFormatETC1_RGB, 13},
    {5, 5, kTexFormatDXT1, 32},
    {5, 5, kTexFormatDXT5, 64},
    {5, 5, kTexFormatATC_RGB, 32},
    {1, 1, kTexFormatPVRTC_RGB_2BPP, 32},
    {1, 1, kTexFormatPVRTC_RGBA_4BPP, 32},
    {32, 8, kTexFormatPVRTC_RGB_2BPP, 64},
    {0, 7, kTexFormatRGBA32, 0},
    {7, -1, kTexFormatRGBA32, 0},
    {3, 2, kTexFormatPacked16, 12},
    {4, 4, kTexFormatReserved60, 0},
    {4, 4, 25, 0},
    {1, 1, kTexFormatETC2_RGBA8, 16},
    {6, 5, kTexFormatEAC_RG11, 30},
    {10, 10, kTexFormatASTC_RGBA_6x6, 64},
    {13, 13, kTexFormatASTC_RGB_12x12, 64},
    {3, 2, kTexFormatRGB24, 18},
    {2, 2, kTexFormatARGBFloat, 64},
    {2, 2, kTexFormatABGR32, 16},
    {2, 2, kTexFormatRGBFloat, 48},
    // Sizes from files: a level that does not fit 31 bits is refused, not wrapped.
    {65536, 32768, kTexFormatRGBA32, 0},
    {46341, 46341, kTexFormatARGBFloat, 0},
    {16384, 8192, kTexFormatRGBA32, 536870912},
};

// 5x5 shows the rounding rules side by side: DXT1 needs 2x2 blocks of 8 bytes, so 32, while ETC1
// takes 25 pixels at 4 bits, rounded up to 13. The last case, 16384 * 8192 * 4, is large but still
// fits.
TEST(TextureFormat, CalculateImageSizeOfEveryFamily)
{
    for (const SizeCase& c : kSizeCases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
}

TEST(TextureFormat, MipCountsAndChainSizes)
{
    // The count is the bit width of the largest side: 256 needs 9 bits, so 9 levels, and depth
    // counts like the other two.
    EXPECT_EQ(CalculateMipCount(256, 2, 1), 9);
    EXPECT_EQ(CalculateMipCount(4, 64, 1), 7);
    EXPECT_EQ(CalculateMipCount(0, 0, 0), 0);
    EXPECT_EQ(CalculateMipCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipCount(1, 1, 300), 9);
    // The levels 4x4, 2x2 and 1x1 each take a whole 8-byte block, so the chain is 3 * 8.
    EXPECT_EQ(CalculateMipChainSize(4, 4, kTexFormatDXT1, 3), 24);
    EXPECT_EQ(CalculateMipChainSize(4, 2, kTexFormatRGBA32, 3), 32 + 8 + 4);
    EXPECT_EQ(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 0), 0);
    EXPECT_EQ(CalculateMipChainSize(0, 4, kTexFormatRGBA32, 3), 0);
    // Levels past the last one cost one pixel each; a huge count neither loops nor wraps.
    EXPECT_EQ(CalculateMipChainSize(2, 2, kTexFormatAlpha8, 10), 4 + 1 * 9);
    EXPECT_EQ(CalculateMipChainSize(1, 1, kTexFormatRGBA32, 0x7FFFFFFF), 0);
    EXPECT_EQ(CalculateFullMipChainSize(8, 8, kTexFormatRGBA32), 4 * (64 + 16 + 4 + 1));
    EXPECT_EQ(CalculateMipChainSize(32768, 16384, kTexFormatRGBA32, 2), 0); // 2 GiB + 512 MiB
}

TEST(TextureFormat, ClassesAreExactSets)
{
    // Ids are gathered in ascending order, so the spans given to range below must be ascending
    // too, or equal sets would compare as different.
    auto collect = [](bool (*predicate)(TextureFormat)) {
        std::vector<int> ids;
        for (int id = 0; id <= 1001; ++id)
            if (predicate(id))
                ids.push_back(id);
        return ids;
    };
    auto range = [](std::initializer_list<std::pair<int, int>> spans) {
        std::vector<int> ids;
        for (auto [first, last] : spans)
            for (int id = first; id <= last; ++id)
                ids.push_back(id);
        return ids;
    };
    // The classes don't nest: 28 and 29 count as compressed but not as valid, and 23 is a float
    // format that isn't valid either.
    EXPECT_EQ(collect(&IsValidTextureFormat), range({{1, 22}, {30, 36}, {41, 61}}));
    EXPECT_EQ(collect(&IsCompressedTextureFormat), range({{10, 12}, {28, 36}, {41, 59}}));
    EXPECT_EQ(collect(&HasAlphaTextureFormat),
        range({{1, 2}, {4, 6}, {9, 9}, {11, 14}, {17, 17}, {20, 20}, {31, 31}, {33, 33}, {36, 36}, {46, 47}, {54, 59}}));
    EXPECT_EQ(collect(&IsHalfFormat), range({{15, 17}}));
    EXPECT_EQ(collect(&IsFloatFormat), range({{6, 6}, {18, 20}, {23, 23}}));
}

TEST(TextureFormat, BlockSizesAndMinimumDimensions)
{
    // Each pair is block size, then minimum side. PVRTC and ASTC answer 1 as block size; ASTC's
    // real side comes from GetASTCBlockSize.
    const std::pair<TextureFormat, std::pair<int, int>> cases[] = {
        {kTexFormatDXT1, {4, 4}},
        {kTexFormatETC2_RGBA8, {4, 4}},
        {kTexFormatATC_RGBA, {4, 4}},
        {kTexFormatPVRTC_RGB_2BPP, {1, 16}},
        {kTexFormatPVRTC_RGBA_4BPP, {1, 8}},
        {kTexFormatASTC_RGB_8x8, {1, 1}},
        {kTexFormatRGBA32, {1, 1}},
    };
    for (const auto& [format, expected] : cases)
    {
        EXPECT_EQ(GetTextureFormatBlockSize(format), expected.first) << format;
        EXPECT_EQ(GetMinimumImageDimension(format), expected.second) << format;
    }
    EXPECT_EQ(GetASTCBlockSize(kTexFormatASTC_RGB_10x10), 10);
    EXPECT_EQ(GetASTCBlockSize(kTexFormatASTC_RGBA_5x5), 5);
    EXPECT_EQ(GetASTCBlockSize(kTexFormatETC1_RGB), 0);
}

TEST(TextureFormat, DescriptorsGiveBitFieldsOrComponentIndices)
{
    const TextureFormatDescriptor& argb4444 = GetTextureFormatDescriptor(kTexFormatARGB4444);
    EXPECT_EQ(argb4444.alpha.shift, 12);
    EXPECT_EQ(argb4444.blue.mask, 0x000F);
    const TextureFormatDescriptor& rgb565 = GetTextureFormatDescriptor(kTexFormatRGB565);
    EXPECT_EQ(rgb565.green.bits, 6);
    EXPECT_EQ(rgb565.green.mask, 0x07E0);
    EXPECT_EQ(rgb565.alpha.bits, 0);
    const TextureFormatDescriptor& rgbaHalf = GetTextureFormatDescriptor(kTexFormatRGBAHalf);
    EXPECT_EQ(rgbaHalf.kind, kTextureFormatKindHalf);
    // In half and float layouts the mask is 1 << component index, so alpha as component 3 gives 8.
    EXPECT_EQ(rgbaHalf.alpha.mask, 8);
    EXPECT_EQ(GetTextureFormatDescriptor(kTexFormatARGBFloat).red.shift, 1);
    EXPECT_EQ(GetTextureFormatDescriptor(kTexFormatABGR32).red.mask, static_cast<int32_t>(0xFF000000u));
    // Ids without a record answer the RGBA32 record; their real size comes from the size queries.
    EXPECT_EQ(&GetTextureFormatDescriptor(kTexFormatDXT5), &GetTextureFormatDescriptor(kTexFormatRGBA32));
    // Zero here, although the descriptor returned for DXT5 describes four bytes per pixel.
    EXPECT_EQ(GetBytesPerPixel(kTexFormatDXT5), 0);
    EXPECT_EQ(GetBytesPerPixel(kTexFormatABGR32), 4);
    EXPECT_EQ(GetBytesPerPixel(kTexFormatRGBFloat), 12);
}

TEST(TextureFormat, RenderTextureFormatGroups)
{
    for (int id = 0; id < 20; ++id)
    {
        // The depth ids also belong to the half group, while the float group shares no id with
        // either.
        EXPECT_EQ(IsDepthRenderTextureFormat(id), id == 1 || id == 3) << id;
        EXPECT_EQ(IsHalfOrDepthRenderTextureFormat(id), id == 1 || id == 2 || id == 3 || id == 13 || id == 15) << id;
        EXPECT_EQ(IsFloatRenderTextureFormat(id), id == 11 || id == 12 || id == 14) << id;
    }
}
} // namespace
