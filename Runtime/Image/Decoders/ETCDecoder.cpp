/*
 * Decodes ETC1 and ETC2 levels block by block into RGBA32 rows. The public functions choose a
 * block kind and whether an alpha block comes first, then WalkEtcBlocks reads each block as a
 * 64-bit word, decodes it into a 4x4 patch and copies the visible part out. DecodeColourBlock
 * picks one of the colour modes from the differential bit and from which colour sum overflows.
 * Colour is decoded before alpha because the colour step also writes the alpha bytes. No state
 * outlives a call.
 */
#include "Runtime/Image/Decoders/ETCDecoder.h"

#include <algorithm>

namespace
{
// Intensity modifiers {small, large} of the ETC1 codeword tables.
constexpr int kEtcModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Distances of the T and H modes.
constexpr int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// EAC modifier rows.
constexpr int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9}, {-2, -4, -8, -10, 1, 3, 7, 9}, {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9}, {-1, -2, -3, -10, 0, 1, 2, 9}, {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

enum EtcBlockKind
{
    kEtcBlockOpaque, // ETC1 and ETC2 RGB8: the bit is the differential flag
    kEtcBlockPunchThrough, // ETC2 RGB8A1: the bit is the opaque flag, the mode is always differential
};

// A decoded 4x4 block, pixels indexed [y][x], bytes r, g, b, a.
struct EtcPatch
{
    uint8_t pixel[4][4][4];
};

// The first byte lands in bits 63 to 56, which is the bit numbering used by the field positions
// below.
inline uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Both ends are inclusive: high 63 and low 59 take five bits with mask 31.
inline uint32_t EtcBits(uint64_t block, int high, int low)
{
    return static_cast<uint32_t>((block >> low) & ((uint64_t(1) << (high - low + 1)) - 1));
}

inline uint8_t Clamp255(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// The Extend functions widen a channel to 8 bits by repeating its top bits below, so zero stays 0
// and the largest value reaches 255. Four bits 1010 become 0xAA, and five bits holding 16 become
// 128 | 4 = 132.
inline int Extend4(uint32_t v)
{
    return static_cast<int>((v << 4) | v);
}
inline int Extend5(uint32_t v)
{
    return static_cast<int>((v << 3) | (v >> 2));
}
inline int Extend6(uint32_t v)
{
    return static_cast<int>((v << 2) | (v >> 4));
}
inline int Extend7(uint32_t v)
{
    return static_cast<int>((v << 1) | (v >> 6));
}

// Pixel index bits: pixel (x, y) is bit x * 4 + y of each half of the low word.
inline uint32_t PixelIndex(uint64_t block, int x, int y)
{
    // Pixels run down the columns. Pixel (2, 1) is bit 9, so its index takes its high bit from bit
    // 25 and its low bit from bit 9.
    const int bit = x * 4 + y;
    return (((block >> (16 + bit)) & 1) << 1) | ((block >> bit) & 1);
}

// Colours may arrive outside 0 to 255 and are clamped here, which lets the modes add modifiers
// freely; alpha is stored as given.
inline void SetPatchPixel(EtcPatch& patch, int x, int y, int r, int g, int b, uint8_t a)
{
    uint8_t* p = patch.pixel[y][x];
    p[0] = Clamp255(r);
    p[1] = Clamp255(g);
    p[2] = Clamp255(b);
    p[3] = a;
}

// Splits the block into two halves, each with its own base colour and modifier table; a pixel's
// index then brightens or darkens all three channels of its base by the same amount.
void DecodeSubblockMode(uint64_t block, bool differential, bool punchThrough, bool opaque, EtcPatch& patch)
{
    int base[2][3];
    if (differential)
    {
        for (int c = 0; c < 3; ++c)
        {
            // Each channel has one byte of the block, with its top bit at 63, 55 or 47.
            const int high = 63 - c * 8;
            const uint32_t value = EtcBits(block, high, high - 4);
            int delta = static_cast<int>(EtcBits(block, high - 5, high - 7));
            // The delta is a 3-bit two's complement number: 4 to 7 stand for -4 to -1, so 6
            // becomes -2.
            delta = delta >= 4 ? delta - 8 : delta;
            base[0][c] = Extend5(value);
            // The delta is added on the 5-bit scale, before widening. DecodeColourBlock has
            // already sent sums outside 0 to 31 to other modes.
            base[1][c] = Extend5(static_cast<uint32_t>(static_cast<int>(value) + delta));
        }
    }
    else
    {
        for (int c = 0; c < 3; ++c)
        {
            const int high = 63 - c * 8;
            // Without the differential flag, the byte holds two independent 4-bit values, one for
            // each half.
            base[0][c] = Extend4(EtcBits(block, high, high - 3));
            base[1][c] = Extend4(EtcBits(block, high - 4, high - 7));
        }
    }
    const uint32_t tables[2] = {EtcBits(block, 39, 37), EtcBits(block, 36, 34)};
    const bool flip = (block >> 32) & 1;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // With flip set the halves are the top and bottom two rows, otherwise the left and
            // right two columns.
            const int sub = flip ? (y >= 2) : (x >= 2);
            const uint32_t index = PixelIndex(block, x, y);
            const int* modifiers = kEtcModifiers[tables[sub]];
            // In a punch-through block that is not opaque, index 2 means transparent black and
            // index 0 the bare base colour. Indices 1 and 3 still use the large modifier.
            if (punchThrough && !opaque)
            {
                if (index == 2)
                {
                    SetPatchPixel(patch, x, y, 0, 0, 0, 0);
                    continue;
                }
                if (index == 0)
                {
                    SetPatchPixel(patch, x, y, base[sub][0], base[sub][1], base[sub][2], 255);
                    continue;
                }
            }
            // Bit 0 selects the large modifier and bit 1 the minus sign, so table 0 gives +2, +8,
            // -2 and -8 for indices 0 to 3.
            const int modifier = (index & 1 ? modifiers[1] : modifiers[0]) * (index & 2 ? -1 : 1);
            SetPatchPixel(patch, x, y, base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier, 255);
        }
}

// Shared by the T and H modes, where the index selects a finished colour instead of a modifier.
// Index 2 gives way to transparent black in a non-opaque punch-through block.
void DecodePaintColours(uint64_t block, const int (&paint)[4][3], bool punchThrough, bool opaque, EtcPatch& patch)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const uint32_t index = PixelIndex(block, x, y);
            if (punchThrough && !opaque && index == 2)
                SetPatchPixel(patch, x, y, 0, 0, 0, 0);
            else
                SetPatchPixel(patch, x, y, paint[index][0], paint[index][1], paint[index][2], 255);
        }
}

// The fields leave out bits 63 to 61 and bit 58, which take part in the red overflow that selects
// this mode. Bit 33 is skipped as well, as it is the differential or opaque flag.
void DecodeTMode(uint64_t block, bool punchThrough, bool opaque, EtcPatch& patch)
{
    const int c1[3] = {Extend4((EtcBits(block, 60, 59) << 2) | EtcBits(block, 57, 56)), Extend4(EtcBits(block, 55, 52)),
        Extend4(EtcBits(block, 51, 48))};
    const int c2[3] = {Extend4(EtcBits(block, 47, 44)), Extend4(EtcBits(block, 43, 40)), Extend4(EtcBits(block, 39, 36))};
    // Bits 35 and 34 set to 10 with bit 32 set give entry 5, a distance of 32.
    const int d = kEtcDistances[(EtcBits(block, 35, 34) << 1) | EtcBits(block, 32, 32)];
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        // The first colour stands alone, while the second supplies three paints: itself and one
        // step to either side.
        paint[0][c] = c1[c];
        paint[1][c] = std::clamp(c2[c] + d, 0, 255);
        paint[2][c] = c2[c];
        paint[3][c] = std::clamp(c2[c] - d, 0, 255);
    }
    DecodePaintColours(block, paint, punchThrough, opaque, patch);
}

void DecodeHMode(uint64_t block, bool punchThrough, bool opaque, EtcPatch& patch)
{
    const uint32_t r1 = EtcBits(block, 62, 59);
    const uint32_t g1 = (EtcBits(block, 58, 56) << 1) | EtcBits(block, 52, 52);
    const uint32_t b1 = (EtcBits(block, 51, 51) << 3) | EtcBits(block, 49, 47);
    const uint32_t r2 = EtcBits(block, 46, 43);
    const uint32_t g2 = EtcBits(block, 42, 39);
    const uint32_t b2 = EtcBits(block, 38, 35);
    // The lowest distance bit is not stored but follows from the order of the two colours,
    // compared as packed 12-bit numbers; equal colours give 1. With bit 34 set, bit 32 clear and
    // order 1, the entry is 5.
    const uint32_t order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    const int d = kEtcDistances[(EtcBits(block, 34, 34) << 2) | (EtcBits(block, 32, 32) << 1) | order];
    const int c1[3] = {Extend4(r1), Extend4(g1), Extend4(b1)};
    const int c2[3] = {Extend4(r2), Extend4(g2), Extend4(b2)};
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        paint[0][c] = std::clamp(c1[c] + d, 0, 255);
        paint[1][c] = std::clamp(c1[c] - d, 0, 255);
        paint[2][c] = std::clamp(c2[c] + d, 0, 255);
        paint[3][c] = std::clamp(c2[c] - d, 0, 255);
    }
    DecodePaintColours(block, paint, punchThrough, opaque, patch);
}

// Blends three colours linearly: o at pixel (0, 0), h at x = 4 and v at y = 4, the latter two just
// outside the block. Alpha is 255 whatever the opaque flag says.
void DecodePlanarMode(uint64_t block, EtcPatch& patch)
{
    const int o[3] = {Extend6(EtcBits(block, 62, 57)), Extend7((EtcBits(block, 56, 56) << 6) | EtcBits(block, 54, 49)),
        Extend6((EtcBits(block, 48, 48) << 5) | (EtcBits(block, 44, 43) << 3) | EtcBits(block, 41, 39))};
    const int h[3] = {Extend6((EtcBits(block, 38, 34) << 1) | EtcBits(block, 32, 32)), Extend7(EtcBits(block, 31, 25)),
        Extend6(EtcBits(block, 24, 19))};
    const int v[3] = {Extend6(EtcBits(block, 18, 13)), Extend7(EtcBits(block, 12, 6)), Extend6(EtcBits(block, 5, 0))};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            int rgb[3];
            // The 2 rounds the division by 4. With o and v at 0 and h at 255, pixel (3, 0) gets
            // (765 + 2) >> 2 = 191. Steep slopes can leave the byte range, and SetPatchPixel
            // clamps them.
            for (int c = 0; c < 3; ++c)
                rgb[c] = (x * (h[c] - o[c]) + y * (v[c] - o[c]) + 4 * o[c] + 2) >> 2;
            SetPatchPixel(patch, x, y, rgb[0], rgb[1], rgb[2], 255);
        }
}

// ETC2 colour block; ETC1 blocks are the ETC2 blocks whose differential sums never overflow.
void DecodeColourBlock(uint64_t block, EtcBlockKind kind, EtcPatch& patch)
{
    const bool bit33 = (block >> 33) & 1;
    const bool punchThrough = kind == kEtcBlockPunchThrough;
    const bool differential = punchThrough || bit33;
    const bool opaque = !punchThrough || bit33;
    // Individual colours have no sum that could overflow, so the T, H and planar modes exist only
    // under the differential flag.
    if (!differential)
    {
        DecodeSubblockMode(block, false, false, true, patch);
        return;
    }
    // Must read the delta just as DecodeSubblockMode does. A value of 30 with delta 3 makes 33 and
    // overflows.
    const auto overflows = [block](int high) {
        const int value = static_cast<int>(EtcBits(block, high, high - 4));
        int delta = static_cast<int>(EtcBits(block, high - 5, high - 7));
        delta = delta >= 4 ? delta - 8 : delta;
        return value + delta < 0 || value + delta > 31;
    };
    // The order of the tests matters: a red overflow means T mode whatever the green and blue bits
    // hold, and green likewise goes before blue.
    if (overflows(63))
        DecodeTMode(block, punchThrough, opaque, patch);
    else if (overflows(55))
        DecodeHMode(block, punchThrough, opaque, patch);
    else if (overflows(47))
        DecodePlanarMode(block, patch);
    else
        DecodeSubblockMode(block, true, punchThrough, opaque, patch);
}

// Replaces only the alpha bytes of a patch whose colours are already decoded.
void DecodeAlphaBlock(uint64_t block, EtcPatch& patch)
{
    const int base = static_cast<int>(EtcBits(block, 63, 56));
    const int multiplier = static_cast<int>(EtcBits(block, 55, 52));
    const int* modifiers = kEacModifiers[EtcBits(block, 51, 48)];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            // Indices run down the columns from the top of the low 48 bits: pixel (0, 0) has shift
            // 45 and pixel (3, 3) shift 0.
            const int shift = 45 - 3 * (x * 4 + y);
            // With base 100, multiplier 3, row 0 and index 3, alpha is 100 - 15 * 3 = 55.
            patch.pixel[y][x][3] = Clamp255(base + modifiers[(block >> shift) & 7] * multiplier);
        }
}

// Reads block i of blockBytes bytes at byte offset within the block; zero when outside.
inline uint64_t ReadBlockWord(const uint8_t* data, size_t sourceBytes, size_t offset)
{
    // A zero colour word decodes to opaque (2, 2, 2), or to opaque black in the punch-through
    // kind; a zero alpha word gives alpha 0.
    return offset + 8 <= sourceBytes ? ReadBigEndian64(data + offset) : 0;
}

void WalkEtcBlocks(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight, EtcBlockKind kind, bool hasAlphaBlock)
{
    const int32_t blocksAcross = (width + 3) / 4;
    const int32_t blockRows = (height + 3) / 4;
    const size_t blockBytes = hasAlphaBlock ? 16 : 8;
    const size_t stride = size_t(outputWidth) * 4;
    size_t index = 0;
    // Reused for all blocks, which works because every colour mode writes all 16 pixels.
    EtcPatch patch;
    for (int32_t r = 0; r < blockRows; ++r)
        for (int32_t c = 0; c < blocksAcross; ++c, ++index)
        {
            const size_t offset = index * blockBytes;
            // The alpha word, when there is one, occupies the first 8 bytes and the colour word
            // the next 8.
            DecodeColourBlock(ReadBlockWord(data, sourceBytes, offset + (hasAlphaBlock ? 8 : 0)), kind, patch);
            if (hasAlphaBlock)
                DecodeAlphaBlock(ReadBlockWord(data, sourceBytes, offset), patch);
            // With outputWidth 6, block column 1 keeps two pixels and column 2 gets -2, so nothing
            // is copied. The index still advances, which keeps later rows aligned with their
            // blocks.
            const int32_t patchWidth = std::min(4, outputWidth - 4 * c);
            const int32_t patchHeight = std::min(4, outputHeight - 4 * r);
            for (int32_t y = 0; y < patchHeight; ++y)
                for (int32_t x = 0; x < patchWidth; ++x)
                {
                    uint8_t* out = output + size_t(4 * r + y) * stride + size_t(4 * c + x) * 4;
                    for (int k = 0; k < 4; ++k)
                        out[k] = patch.pixel[y][x][k];
                }
        }
}
} // namespace

void DecodeETC_RGB(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight)
{
    WalkEtcBlocks(output, data, sourceBytes, width, height, outputWidth, outputHeight, kEtcBlockOpaque, false);
}

void DecodeETC2_RGB8A1(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight)
{
    WalkEtcBlocks(output, data, sourceBytes, width, height, outputWidth, outputHeight, kEtcBlockPunchThrough, false);
}

// The colour half is decoded as the opaque kind, so bit 33 is the differential flag and
// transparency comes from the alpha block alone.
void DecodeETC2_RGBA8(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight)
{
    WalkEtcBlocks(output, data, sourceBytes, width, height, outputWidth, outputHeight, kEtcBlockOpaque, true);
}
