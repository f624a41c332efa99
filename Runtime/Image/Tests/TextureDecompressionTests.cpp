/*
 * Decodes hand-built texture blocks and compares the pixels with values worked out from the block
 * fields. BlockBits gathers the fields of a 64-bit block, AppendTo turns them into bytes,
 * DecodeOneBlock decodes those as a 4x4 level and At picks out a pixel. PVRTC, ASTC and DXT
 * sources are given as raw bytes instead. Many output buffers start as 0xCD, so that a byte the
 * decoder left alone can be told from one it wrote.
 */
#include "Runtime/Image/Decoders/ASTCDecoder.h"
#include "Runtime/Image/Decoders/DXTDecoder.h"
#include "Runtime/Image/Decoders/ETCDecoder.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/Tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using Pixel = std::array<int, 4>;

// A 64-bit block assembled field by field, stored big-endian like ETC blocks.
struct BlockBits
{
    uint64_t value = 0;
    // Bounds are inclusive, and bit 63 is the top bit of the first byte written. The range is
    // cleared before the field goes in, so a later Set replaces an earlier one and a field that is
    // too wide loses its upper bits. Ranges must be narrower than 64 bits, since a shift by 64 is
    // undefined.
    BlockBits& Set(int high, int low, uint64_t field)
    {
        const uint64_t mask = ((uint64_t(1) << (high - low + 1)) - 1) << low;
        value = (value & ~mask) | ((field << low) & mask);
        return *this;
    }
    // Pixel index (0-3) of pixel (x, y): its msb in the upper half of the low word.
    BlockBits& Index(int x, int y, int index)
    {
        // Pixels are numbered down the columns: (3, 0) is number 12, so index 3 there sets bits 28
        // and 12, while (0, 1) is number 1.
        const int bit = x * 4 + y;
        Set(16 + bit, 16 + bit, uint64_t(index >> 1));
        return Set(bit, bit, uint64_t(index & 1));
    }
    void AppendTo(Bytes& out) const
    {
        for (int i = 7; i >= 0; --i)
            out.push_back(static_cast<uint8_t>(value >> (i * 8)));
    }
};

Pixel At(const Bytes& rgba, int width, int x, int y)
{
    const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// EXPECT_TRUE is used because the ASSERT macros return without a value, which a function returning
// Bytes doesn't allow. After a failed decode the caller's pixel checks therefore still run.
Bytes DecodeOneBlock(TextureFormat format, const Bytes& block)
{
    Bytes out(64, 0xCD);
    EXPECT_TRUE(DecompressNativeTextureFormat(format, 4, 4, block.data(), block.size(), 4, 4, out.data()));
    return out;
}

TEST(ETCDecoder, SubblockModesOfETC1)
{
    // Individual: 4-bit bases (136, 68, 34) left and (17, 34, 51) right, tables {2, 8} and {47, 183}.
    BlockBits individual;
    individual.Set(63, 60, 0x8).Set(59, 56, 0x1).Set(55, 52, 0x4).Set(51, 48, 0x2).Set(47, 44, 0x2).Set(43, 40, 0x3);
    individual.Set(39, 37, 0).Set(36, 34, 7).Index(3, 0, 3).Index(0, 1, 1);
    Bytes block;
    individual.AppendTo(block);
    const Bytes a = DecodeOneBlock(kTexFormatETC1_RGB, block);
    // Index 0 adds the table's small modifier, 1 adds the large one, 2 and 3 subtract them. (0, 1)
    // is 136 + 8, (2, 0) is 17 + 47, and (3, 0) loses 183 and clamps to 0.
    EXPECT_EQ(At(a, 4, 0, 0), (Pixel{138, 70, 36, 255}));
    EXPECT_EQ(At(a, 4, 0, 1), (Pixel{144, 76, 42, 255}));
    EXPECT_EQ(At(a, 4, 2, 0), (Pixel{64, 81, 98, 255}));
    EXPECT_EQ(At(a, 4, 3, 0), (Pixel{0, 0, 0, 255}));

    // Differential, flipped: 5-bit bases 16/-1, 8/+3, 0/0 -> top (132, 66, 0), bottom (123, 90, 0).
    BlockBits differential;
    // Deltas are 3-bit two's complement, so 7 means -1 and red goes from 16 to 15. Five bits widen
    // to eight by repeating the top three: 16 gives 128 + 4 = 132, 15 gives 120 + 3 = 123.
    differential.Set(63, 59, 16).Set(58, 56, 7).Set(55, 51, 8).Set(50, 48, 3).Set(47, 43, 0).Set(42, 40, 0);
    differential.Set(39, 37, 1).Set(36, 34, 0).Set(33, 33, 1).Set(32, 32, 1);
    block.clear();
    differential.AppendTo(block);
    const Bytes b = DecodeOneBlock(kTexFormatETC2_RGB8, block);
    EXPECT_EQ(At(b, 4, 3, 1), (Pixel{137, 71, 5, 255}));
    EXPECT_EQ(At(b, 4, 0, 2), (Pixel{125, 92, 2, 255}));
}

TEST(ETCDecoder, ETC2ModesChosenByOverflowingDifferentialSums)
{
    // T mode (red 31 + 1 overflows): C1 (221, 0, 255), C2 grey 136, distance 16.
    BlockBits t;
    // The mode reuses bits of the overflowing sum: C1's red is bits 60-59 and 57-56, here 11 and
    // 01, so 13 * 17 = 221. Bit 33 must be set, or the block would be read as individual mode and
    // no sum formed.
    t.Set(63, 59, 31).Set(58, 56, 1).Set(55, 52, 0).Set(51, 48, 0xF).Set(47, 44, 8).Set(43, 40, 8).Set(39, 36, 8);
    // The distance index joins bits 35-34 with bit 32: 01 and 1 make 3, which selects 16. Pixel
    // indices 1 and 3 are C2 plus and minus that distance.
    t.Set(35, 34, 1).Set(33, 33, 1).Set(32, 32, 1);
    t.Index(0, 0, 0).Index(1, 0, 1).Index(2, 0, 2).Index(3, 0, 3);
    Bytes block;
    t.AppendTo(block);
    const Bytes tPixels = DecodeOneBlock(kTexFormatETC2_RGB8, block);
    EXPECT_EQ(At(tPixels, 4, 0, 0), (Pixel{221, 0, 255, 255}));
    EXPECT_EQ(At(tPixels, 4, 1, 0), (Pixel{152, 152, 152, 255}));
    EXPECT_EQ(At(tPixels, 4, 2, 0), (Pixel{136, 136, 136, 255}));
    EXPECT_EQ(At(tPixels, 4, 3, 0), (Pixel{120, 120, 120, 255}));

    // H mode (green 31 + 1 overflows): C1 (17, 17, 170) < C2 (255, 0, 0), distance index 4 -> 23.
    BlockBits h;
    // Red has to stay in range (1 + 0), or T mode would be chosen. C1's green is bits 58-56 and
    // 52, giving 1; its blue is bits 51 and 49-47, giving 1010, so 10 * 17 = 170.
    h.Set(63, 63, 0).Set(62, 59, 1).Set(58, 56, 0).Set(55, 51, 31).Set(50, 48, 1).Set(47, 47, 0);
    // Two distance bits are stored, 34 and 32; the lowest comes from comparing the colours. C1 <
    // C2 makes it 0, so the index is binary 100; with C1 not below C2 it would be 5.
    h.Set(46, 43, 0xF).Set(42, 39, 0).Set(38, 35, 0).Set(34, 34, 1).Set(33, 33, 1).Set(32, 32, 0);
    h.Index(0, 0, 0).Index(1, 0, 1).Index(2, 0, 2).Index(3, 0, 3);
    block.clear();
    h.AppendTo(block);
    const Bytes hPixels = DecodeOneBlock(kTexFormatETC2_RGB8, block);
    EXPECT_EQ(At(hPixels, 4, 0, 0), (Pixel{40, 40, 193, 255}));
    EXPECT_EQ(At(hPixels, 4, 1, 0), (Pixel{0, 0, 147, 255}));
    EXPECT_EQ(At(hPixels, 4, 2, 0), (Pixel{255, 23, 23, 255}));
    EXPECT_EQ(At(hPixels, 4, 3, 0), (Pixel{232, 0, 0, 255}));

    // Planar (blue 31 + 1 overflows): origin (130, 129, 105), red rising to 255 across.
    BlockBits planar;
    planar.Set(62, 57, 32).Set(56, 56, 1).Set(54, 49, 0).Set(48, 48, 0).Set(47, 45, 7).Set(44, 43, 3);
    planar.Set(42, 42, 0).Set(41, 39, 2).Set(38, 34, 31).Set(33, 33, 1).Set(32, 32, 1);
    planar.Set(31, 25, 64).Set(24, 19, 26).Set(18, 13, 32).Set(12, 6, 64).Set(5, 0, 26);
    block.clear();
    planar.AppendTo(block);
    const Bytes pPixels = DecodeOneBlock(kTexFormatETC2_RGB8, block);
    EXPECT_EQ(At(pPixels, 4, 0, 0), (Pixel{130, 129, 105, 255}));
    // Red is (4 * 130 + 1 * (255 - 130) + 2) / 4 = 161 after truncation. The y of 2 adds nothing,
    // because the vertical colour equals the origin.
    EXPECT_EQ(At(pPixels, 4, 1, 2), (Pixel{161, 129, 105, 255}));
    EXPECT_EQ(At(pPixels, 4, 3, 3), (Pixel{224, 129, 105, 255}));
}

TEST(ETCDecoder, PunchThroughAndEACAlpha)
{
    // Opaque bit clear, every index 2: sixteen transparent black pixels.
    BlockBits clear;
    // In this format bit 33 is the opaque flag, and bases are read as differential either way.
    // Index 2 is a set upper bit with a clear lower one, hence ones in 31-16 only.
    clear.Set(63, 59, 20).Set(58, 56, 0).Set(55, 51, 20).Set(47, 43, 20).Set(33, 33, 0).Set(31, 16, 0xFFFF);
    Bytes block;
    clear.AppendTo(block);
    const Bytes transparent = DecodeOneBlock(kTexFormatETC2_RGB8A1, block);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(transparent[i], 0) << i;
    // Index 0 of a transparent-capable block is the base colour itself; index 1 adds the large modifier.
    BlockBits bases = clear;
    bases.Set(31, 0, 0).Index(1, 0, 1);
    block.clear();
    bases.AppendTo(block);
    const Bytes based = DecodeOneBlock(kTexFormatETC2_RGB8A1, block);
    // 20 widens to 160 + 5 = 165. The copy kept bit 33 clear, which turns the small modifier of
    // table 0 into 0 and leaves the large one at 8.
    EXPECT_EQ(At(based, 4, 0, 0), (Pixel{165, 165, 165, 255}));
    EXPECT_EQ(At(based, 4, 1, 0), (Pixel{173, 173, 173, 255}));

    // EAC: multiplier 0 gives every pixel the base; otherwise base + modifier · multiplier, clamped.
    BlockBits flat;
    flat.Set(63, 56, 100).Set(55, 52, 0).Set(51, 48, 13).Set(47, 0, 0xFFFFFFFFFFFFull);
    BlockBits scaled;
    // Table 0 gives 14 for index 7 and -15 for index 3, so the first two pixels, (0, 0) and (0,
    // 1), are 100 + 14 * 3 = 142 and 100 - 15 * 3 = 55.
    scaled.Set(63, 56, 100).Set(55, 52, 3).Set(51, 48, 0).Set(47, 45, 7).Set(44, 42, 3);
    BlockBits saturated;
    saturated.Set(63, 56, 250).Set(55, 52, 15).Set(51, 48, 0).Set(47, 45, 7);
    const std::pair<BlockBits, std::array<int, 2>> alphaCases[] = {
        {flat, {100, 100}}, {scaled, {142, 55}}, {saturated, {255, 250 - 45}}};
    for (const auto& [alpha, expected] : alphaCases)
    {
        block.clear();
        // Alpha must be appended before colour, as the 16-byte block starts with its alpha half.
        alpha.AppendTo(block);
        bases.AppendTo(block);
        const Bytes decoded = DecodeOneBlock(kTexFormatETC2_RGBA8, block);
        EXPECT_EQ(At(decoded, 4, 0, 0)[3], expected[0]);
        EXPECT_EQ(At(decoded, 4, 0, 1)[3], expected[1]);
        // Without punch-through the clear bit means individual mode: red 4-bit 10 -> 170, + 2.
        EXPECT_EQ(At(decoded, 4, 0, 0)[0], 172);
    }
}

TEST(ETCDecoder, PartialBlocksWriteOnlyTheOutputAndNeverReadPastTheSource)
{
    // 5x5 ETC1: 2x2 blocks walked, 25 pixels written. The level's nominal size is 13 bytes;
    // the blocks past it decode as zero bytes (base 0 + modifier 2) instead of being read.
    BlockBits red;
    red.Set(63, 60, 0xF).Set(59, 56, 0xF);
    Bytes level;
    red.AppendTo(level);
    level.resize(13, 0x55);
    Bytes out(5 * 5 * 4 + 16, 0xCD);
    DecodeETC_RGB(out.data(), level.data(), level.size(), 5, 5, 5, 5);
    EXPECT_EQ(At(out, 5, 0, 0), (Pixel{255, 2, 2, 255}));
    // (4, 4) lies in the fourth block, bytes 24 to 31, which is wholly past the 13 given.
    EXPECT_EQ(At(out, 5, 4, 4), (Pixel{2, 2, 2, 255}));
    for (size_t i = 100; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xCD) << i;
}

TEST(PVRTCDecoder, UniformLevelsAndPunchThroughAlpha)
{
    // Colour word: A = opaque (31, 0, 15 -> blue 5 bits), B = opaque (0, 31, 0); modulation 0 = all A.
    const uint32_t colourA = 0x8000 | (31 << 10) | (15 << 1);
    const uint32_t colourB = 0x8000 | (31 << 5);
    Bytes level;
    // A 4x4 level still takes four blocks, since 4 bpp data covers at least 8x8 pixels. All four
    // are alike, so blending colours between neighbouring blocks changes nothing and their order
    // doesn't matter.
    for (int w = 0; w < 4; ++w)
    {
        // Bytes go out lowest first: modulation fills bytes 0-3 and the colours bytes 4-7, with A
        // before B. The steps below rely on this when they rewrite the modulation alone or set the
        // mode flag in byte 4.
        const uint64_t word = (uint64_t(colourB << 16 | colourA) << 32) | 0x00000000u;
        for (int i = 0; i < 8; ++i)
            level.push_back(static_cast<uint8_t>(word >> (i * 8)));
    }
    Bytes out(4 * 4 * 4, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB_4BPP, 4, 4, level.data(), level.size(), 4, 4, out.data()));
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(At(out, 4, i % 4, i / 4), (Pixel{255, 0, 255, 255})) << i;

    // Every modulation value 3 (weight 8): colour B. Mode flag set and value 2: half way, alpha 0.
    for (size_t w = 0; w < 4; ++w)
        for (int i = 0; i < 4; ++i)
            level[w * 8 + i] = 0xFF;
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA_4BPP, 4, 4, level.data(), level.size(), 4, 4, out.data()));
    EXPECT_EQ(At(out, 4, 2, 1), (Pixel{0, 255, 0, 255}));
    for (size_t w = 0; w < 4; ++w)
    {
        // 0xAA is the value 2 four times over. Once the flag is set, each channel is (255 + 0) / 2
        // = 127.
        for (int i = 0; i < 4; ++i)
            level[w * 8 + i] = 0xAA;
        level[w * 8 + 4] |= 1;
    }
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA_4BPP, 4, 4, level.data(), level.size(), 4, 4, out.data()));
    EXPECT_EQ(At(out, 4, 1, 1), (Pixel{127, 127, 127, 0}));

    // 2 bpp direct mode, every bit set: colour B on a 16x8 level; a short source reads as zeros.
    Bytes two(32, 0);
    for (size_t w = 0; w < 4; ++w)
    {
        const uint64_t word = (uint64_t(colourB << 16 | (colourA & ~1u)) << 32) | 0xFFFFFFFFu;
        for (int i = 0; i < 8; ++i)
            two[w * 8 + i] = static_cast<uint8_t>(word >> (i * 8));
    }
    Bytes wide(16 * 8 * 4, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB_2BPP, 16, 8, two.data(), two.size(), 16, 8, wide.data()));
    EXPECT_EQ(At(wide, 16, 9, 5), (Pixel{0, 255, 0, 255}));
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB_2BPP, 16, 8, two.data(), 3, 16, 8, wide.data()));
}

TEST(ASTCDecoder, BlocksCoverTheLevelAndOnlyTheSharedRectangleIsWritten)
{
    // Constant-colour blocks: (255, 0, 128, 255) everywhere.
    const uint8_t constant[16] = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x80, 0xFF, 0xFF};
    Bytes level;
    for (int b = 0; b < 4; ++b)
        level.insert(level.end(), constant, constant + 16);
    ASSERT_EQ(level.size(), size_t(CalculateImageSize(10, 10, kTexFormatASTC_RGBA_6x6)));
    Bytes out(10 * 11 * 4, 0xCD);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGBA_6x6, 10, 10, level.data(), level.size(), 10, 10, out.data()));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(At(out, 10, i % 10, i / 10), (Pixel{255, 0, 128, 255})) << i;
    for (size_t i = 400; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xCD) << i;

    // A narrower destination gets only its columns; a short source decodes without over-reading.
    Bytes narrow(6 * 10 * 4 + 4, 0xCD);
    // 20 bytes hold one whole block and four bytes of the next; (0, 0) comes from the whole one.
    // The last four bytes of narrow lie past its 6x10 pixels and must stay untouched.
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGB_6x6, 10, 10, level.data(), 20, 6, 10, narrow.data()));
    EXPECT_EQ(narrow[narrow.size() - 1], 0xCD);
    EXPECT_EQ(At(narrow, 6, 0, 0), (Pixel{255, 0, 128, 255}));
}

TEST(ASTCDecoder, MatchesTheReferenceEncodersDecode)
{
    // Made with astcenc -cl (6x6) from a 13x9 picture; expected pixels from astcenc -dl.
    std::ifstream file(ImageFixturePath("astc6x6.astc"), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // can't be opened leaves the vector empty, so the size check fails before a pointer past the
    // header is formed.
    const Bytes astc((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::ifstream reference(ImageFixturePath("astc6x6.rgba"), std::ios::binary);
    const Bytes expected((std::istreambuf_iterator<char>(reference)), std::istreambuf_iterator<char>());
    // A 16-byte header, then 3x2 blocks of 16 bytes for 13x9 pixels. The decoder takes bare
    // blocks, so the header is skipped below.
    ASSERT_EQ(astc.size(), 16u + 6 * 16);
    ASSERT_EQ(expected.size(), 13u * 9 * 4);
    Bytes out(13 * 9 * 4, 0);
    ASSERT_TRUE(DecompressNativeTextureFormat(
        kTexFormatASTC_RGBA_6x6, 13, 9, astc.data() + 16, astc.size() - 16, 13, 9, out.data()));
    EXPECT_EQ(out, expected);
}

using Decompression = ImageLogTest;

TEST_F(Decompression, WarningsNameTheFamily)
{
    const std::pair<TextureFormat, const char*> cases[] = {
        {kTexFormatDXT3, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatPVRTC_RGBA_2BPP, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC1_RGB, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {kTexFormatATC_RGBA, "WARNING: ATC texture format is not supported, decompressing texture\n"},
        {kTexFormatEAC_RG11_SIGNED, "WARNING: EAC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC2_RGB8A1, "WARNING: ETC2 texture format is not supported, decompressing texture\n"},
        {kTexFormatASTC_RGBA_12x12, "WARNING: ASTC texture format is not supported, decompressing texture\n"},
        {kTexFormatCrunch29, "WARNING: Crunch texture format is not supported, decompressing texture\n"},
        {kTexFormatR16, "WARNING: Compressed texture format (9) is not supported, decompressing texture\n"},
    };
    for (const auto& [format, text] : cases)
    {
        s_Lines.clear();
        PrintDecompressionWarning(format);
        EXPECT_EQ(AllText(), text);
    }
    s_Lines.clear();
    ReportASTCInternalError("astc.cpp", 12);
    EXPECT_EQ(AllText(), "ASTCenc: Internal error: File=astc.cpp Line=12\n");
}

TEST(TextureDecompression, FormatsWithoutADecoderReportFalseAndWriteNothing)
{
    const uint8_t blocks[16] = {};
    // DXT5 is refused by this entry point although DecompressTextureImage decodes it, as the DXT
    // test below shows.
    for (TextureFormat format : {kTexFormatDXT5, kTexFormatDXT1, kTexFormatATC_RGB, kTexFormatEAC_R11, kTexFormatCrunch28})
    {
        Bytes out(64, 0xCD);
        EXPECT_FALSE(DecompressNativeTextureFormat(format, 4, 4, blocks, sizeof(blocks), 4, 4, out.data())) << format;
        EXPECT_EQ(out, Bytes(64, 0xCD));
    }
    // Indexed by format id. RGBA32 has a false entry too but isn't reported, because the query is
    // about compressed formats only.
    bool supported[kTexFormatTotalCount] = {};
    supported[kTexFormatETC1_RGB] = true;
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatETC1_RGB, supported));
    EXPECT_TRUE(IsCompressedFormatUnsupported(kTexFormatETC2_RGB8, supported));
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatRGBA32, supported));
    EXPECT_TRUE(IsCompressedFormatUnsupported(kTexFormatCrunch28, supported));
}
} // namespace

TEST(DXTDecoder, BlocksPastTheSourceDecodeAsZeroAndTheOutputIsClipped)
{
    // Two DXT1 blocks across; only the first is in the source. Opaque white, then a zero block:
    // both end points black.
    const Bytes first = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xEE};
    Bytes out(6 * 3 * 4, 0xCD);
    // The 8x4 level is cut to 6x3. The ninth source byte belongs to the second block, yet an
    // incomplete block counts as all zeros: with 0xEE in its first end point, (4, 0) would not be
    // black.
    DecodeDXT1(out.data(), first.data(), first.size(), 8, 4, 6, 3);
    EXPECT_EQ(At(out, 6, 3, 2), (Pixel {255, 255, 255, 255}));
    EXPECT_EQ(At(out, 6, 4, 0), (Pixel {0, 0, 0, 255}));
    EXPECT_EQ(At(out, 6, 5, 2), (Pixel {0, 0, 0, 255}));
    // DXT5 pixels come out byte-reversed: alpha first.
    const Bytes block = {77, 77, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    Bytes pixel(4 * 4 * 4);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatDXT5, 4, 4, block.data(), block.size(), 4, 4, pixel.data()));
    EXPECT_EQ(At(pixel, 4, 0, 0), (Pixel {77, 0, 0, 255}));
    EXPECT_FALSE(DecompressTextureImage(kTexFormatATC_RGB, 4, 4, block.data(), block.size(), 4, 4, pixel.data()));
}
