/*
 * Decodes PVRTC by blending two low-resolution colour images per pixel. DecodePVRTC describes the
 * level, and PvrtcModulationGrid unpacks the modulation of all blocks up front because
 * interpolated pixels read their neighbours. For each output pixel, colours A and B are then
 * interpolated from the four surrounding blocks, widened to 8 bits and mixed by the pixel's
 * weight. Block coordinates wrap around the level's edges, and every block read goes through
 * ReadWord, which holds the bounds check.
 */
#include "Runtime/Image/Decoders/PVRTCDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
struct PvrtcColour
{
    int r, g, b, a; // 5-bit colour, 4-bit alpha
};

// Modulation of one block, by pixel [y][x]: a weight in eighths, or -1 where 2 bpp
// interpolation fills the value in from the neighbours.
struct PvrtcBlockModulation
{
    int8_t weight[4][8];
    bool punchThroughAlpha[4][8]; // weight 4 that also makes the pixel transparent
    int interpolation; // 0 none, 1 from four neighbours, 2 horizontal, 3 vertical
};

struct PvrtcLevel
{
    const uint8_t* data;
    size_t sourceBytes;
    int32_t blocksX, blocksY;
    int32_t blockWidth, blockHeight;
    bool twoBpp;
};

uint32_t MortonIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    // Interleave the bits both sides have (y in the lower bit of each pair), then append the
    // surplus high bits of the longer side.
    const uint32_t shorter = std::min(blocksX, blocksY);
    // On an 8x4 grid, x = 5 and y = 2 interleave their two low bits to 6; the remaining high bit
    // of x adds 16, giving block 22.
    uint32_t index = 0;
    int bit = 0;
    uint32_t shift = 0;
    for (uint32_t mask = 1; mask < shorter; mask <<= 1, ++bit, shift += 2)
    {
        index |= ((y >> bit) & 1) << shift;
        index |= ((x >> bit) & 1) << (shift + 1);
    }
    const uint32_t surplus = blocksX > blocksY ? (x >> bit) : (y >> bit);
    return index | (surplus << shift);
}

uint64_t ReadWord(const PvrtcLevel& level, int32_t bx, int32_t by)
{
    // Neighbour lookups may be one block outside, and C++ keeps the sign of a remainder, hence the
    // second addition: -1 on 4 blocks becomes 3, and 4 becomes 0.
    bx = ((bx % level.blocksX) + level.blocksX) % level.blocksX;
    by = ((by % level.blocksY) + level.blocksY) % level.blocksY;
    const size_t offset = size_t(MortonIndex(bx, by, level.blocksX, level.blocksY)) * 8;
    if (offset + 8 > level.sourceBytes)
        return 0;
    uint64_t word;
    memcpy(&word, level.data + offset, 8); // little-endian words
    return word;
}

int Widen(int value, int bits, int targetBits)
{
    // The bit pattern is repeated until the target is filled, so the largest value maps to the
    // largest: 3-bit 7 becomes 31, and 3-bit 5 (101) becomes 10110, or 22, in 5 bits.
    int result = 0;
    int have = 0;
    while (have < targetBits)
    {
        const int take = std::min(bits, targetBits - have);
        result = (result << take) | (value >> (bits - take));
        have += take;
    }
    return result;
}

PvrtcColour UnpackColour(uint32_t colourWord, bool isB)
{
    // Colour A sits in the low half and its bit 0 is the mode flag that UnpackModulation reads, so
    // A's blue has one bit less than B's.
    const uint32_t c = isB ? (colourWord >> 16) : (colourWord & 0xFFFF);
    PvrtcColour out;
    if (c & 0x8000)
    {
        out.a = 15;
        out.r = static_cast<int>((c >> 10) & 31);
        out.g = static_cast<int>((c >> 5) & 31);
        out.b = isB ? static_cast<int>(c & 31) : Widen(static_cast<int>((c >> 1) & 15), 4, 5);
    }
    else
    {
        out.a = Widen(static_cast<int>((c >> 12) & 7), 3, 4);
        out.r = Widen(static_cast<int>((c >> 8) & 15), 4, 5);
        out.g = Widen(static_cast<int>((c >> 4) & 15), 4, 5);
        out.b = isB ? Widen(static_cast<int>(c & 15), 4, 5) : Widen(static_cast<int>((c >> 1) & 7), 3, 5);
    }
    return out;
}

PvrtcBlockModulation UnpackModulation(const PvrtcLevel& level, uint64_t word)
{
    static constexpr int8_t kStandard[4] = {0, 3, 5, 8};
    static constexpr int8_t kPunchThrough[4] = {0, 4, 4, 8};
    PvrtcBlockModulation m = {};
    uint32_t bits = static_cast<uint32_t>(word);
    const bool modeFlag = (word >> 32) & 1;
    if (!level.twoBpp)
    {
        // Two bits per pixel, lowest first, row by row. In the flagged mode value 2 has the same
        // weight as value 1 but also sets the transparency flag.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x, bits >>= 2)
            {
                const uint32_t v = bits & 3;
                m.weight[y][x] = modeFlag ? kPunchThrough[v] : kStandard[v];
                m.punchThroughAlpha[y][x] = modeFlag && v == 2;
            }
        return m;
    }
    if (!modeFlag)
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x, bits >>= 1)
                m.weight[y][x] = (bits & 1) ? 8 : 0;
        return m;
    }
    // Interpolated 2 bpp: values stored on the checkerboard; the low bit of the first value
    // selects horizontal or vertical interpolation (bit 20 says which) instead of all four.
    m.interpolation = 1;
    // Bit 0 is borrowed as a flag, and bit 20 too when bit 0 is set, so both are tested before
    // being overwritten. Each is then replaced by the upper bit of its own two-bit value, which
    // leaves that pixel only 0 or 3, that is weight 0 or 8.
    if (bits & 1)
    {
        m.interpolation = (bits & (1u << 20)) ? 3 : 2;
        bits = (bits & (1u << 21)) ? (bits | (1u << 20)) : (bits & ~(1u << 20));
    }
    bits = (bits & 2) ? (bits | 1) : (bits & ~1u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            if (((x ^ y) & 1) == 0)
            {
                m.weight[y][x] = kStandard[bits & 3];
                bits >>= 2;
            }
            else
                m.weight[y][x] = -1;
        }
    return m;
}

class PvrtcModulationGrid
{
public:
    // The level is held by reference and must outlive the grid.
    explicit PvrtcModulationGrid(const PvrtcLevel& level)
        : m_Level(level)
        , m_Blocks(size_t(level.blocksX) * level.blocksY)
    {
        for (int32_t by = 0; by < level.blocksY; ++by)
            for (int32_t bx = 0; bx < level.blocksX; ++bx)
                m_Blocks[size_t(by) * level.blocksX + bx] = UnpackModulation(level, ReadWord(level, bx, by));
    }

    const PvrtcBlockModulation& BlockAt(int32_t px, int32_t py) const
    {
        const int32_t bx = Wrap(Floor(px, m_Level.blockWidth), m_Level.blocksX);
        const int32_t by = Wrap(Floor(py, m_Level.blockHeight), m_Level.blocksY);
        return m_Blocks[size_t(by) * m_Level.blocksX + bx];
    }

    int StoredWeight(int32_t px, int32_t py) const
    {
        const int32_t w = m_Level.blockWidth * m_Level.blocksX;
        const int32_t h = m_Level.blockHeight * m_Level.blocksY;
        px = Wrap(px, w);
        py = Wrap(py, h);
        return BlockAt(px, py).weight[py % m_Level.blockHeight][px % m_Level.blockWidth];
    }

    // Weight and punch-through flag of an image pixel.
    int Weight(int32_t px, int32_t py, bool& transparent) const
    {
        // px and py must not be negative here, since the offsets in the block come from a plain
        // remainder.
        const PvrtcBlockModulation& block = BlockAt(px, py);
        const int lx = px % m_Level.blockWidth;
        const int ly = py % m_Level.blockHeight;
        transparent = block.punchThroughAlpha[ly][lx];
        const int weight = block.weight[ly][lx];
        if (weight >= 0)
            return weight;
        const int left = StoredWeight(px - 1, py), right = StoredWeight(px + 1, py);
        const int up = StoredWeight(px, py - 1), down = StoredWeight(px, py + 1);
        // A neighbour of another interpolated block is stored there too (same parity).
        switch (block.interpolation)
        {
        // Rounded averages: neighbours 3 and 8 give 6, and 0, 3, 5 and 8 around the pixel give 4.
        case 2: return (std::max(left, 0) + std::max(right, 0) + 1) / 2;
        case 3: return (std::max(up, 0) + std::max(down, 0) + 1) / 2;
        default: return (std::max(left, 0) + std::max(right, 0) + std::max(up, 0) + std::max(down, 0) + 2) / 4;
        }
    }

private:
    // Division rounding down, where C++ rounds toward zero: -1 / 4 gives -1, not 0.
    static int32_t Floor(int32_t v, int32_t d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }
    static int32_t Wrap(int32_t v, int32_t n) { return ((v % n) + n) % n; }

    const PvrtcLevel& m_Level;
    std::vector<PvrtcBlockModulation> m_Blocks;
};

// A channel of `bits` bits interpolated with total weight 2^k, widened to 8 bits by repeating
// its top bits.
inline int ToByte(int value, int bits, int k)
{
    // For a 5-bit channel with k = 4 the sum reaches 31 · 16 = 496: shift is 1, and 248 | 7 gives
    // 255. A 4-bit channel reaches 240 and gives 240 | 15 = 255.
    const int shift = k - (8 - bits);
    return (value >> shift) | (value >> (shift + bits));
}
} // namespace

void DecodePVRTC(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight, bool twoBitsPerPixel)
{
    if (width <= 0 || height <= 0)
        return;
    PvrtcLevel level;
    level.data = data;
    level.sourceBytes = data == nullptr ? 0 : sourceBytes;
    level.twoBpp = twoBitsPerPixel;
    level.blockWidth = twoBitsPerPixel ? 8 : 4;
    level.blockHeight = 4;
    // The grid follows the level size, not the output size, so clipping never changes which block
    // a pixel reads. A 4x4 level at 4 bpp still gets 2x2 blocks.
    level.blocksX = std::max((width + level.blockWidth - 1) / level.blockWidth, 2);
    level.blocksY = std::max((height + 3) / 4, 2);
    const PvrtcModulationGrid modulation(level);
    const int32_t bw = level.blockWidth, bh = level.blockHeight;
    const int k = twoBitsPerPixel ? 5 : 4; // log2 of the bilinear total weight bw · bh
    const int32_t rows = std::min(height, outputHeight);
    const int32_t columns = std::min(width, outputWidth);
    for (int32_t y = 0; y < rows; ++y)
    {
        // Colours sit at block centres: the pixel blends the four blocks around it.
        const int32_t py = y - bh / 2;
        // Pixels before the first centre belong to block -1, which plain division would turn into
        // 0. For y = 0 with 4-pixel blocks, py is -2, by0 is -1 and fy is 2.
        const int32_t by0 = py >= 0 ? py / bh : -1;
        const int fy = py - by0 * bh;
        for (int32_t x = 0; x < columns; ++x)
        {
            const int32_t px = x - bw / 2;
            const int32_t bx0 = px >= 0 ? px / bw : -1;
            const int fx = px - bx0 * bw;
            const uint32_t words[4] = {static_cast<uint32_t>(ReadWord(level, bx0, by0) >> 32),
                static_cast<uint32_t>(ReadWord(level, bx0 + 1, by0) >> 32),
                static_cast<uint32_t>(ReadWord(level, bx0, by0 + 1) >> 32),
                static_cast<uint32_t>(ReadWord(level, bx0 + 1, by0 + 1) >> 32)};
            // The weights add up to bw · bh = 2^k, which ToByte shifts out; pixel (0, 0) at 4 bpp
            // gets 4, 4, 4, 4.
            const int weights[4] = {(bw - fx) * (bh - fy), fx * (bh - fy), (bw - fx) * fy, fx * fy};
            int a[4] = {}, b[4] = {};
            for (int i = 0; i < 4; ++i)
            {
                const PvrtcColour ca = UnpackColour(words[i], false);
                const PvrtcColour cb = UnpackColour(words[i], true);
                a[0] += ca.r * weights[i];
                a[1] += ca.g * weights[i];
                a[2] += ca.b * weights[i];
                a[3] += ca.a * weights[i];
                b[0] += cb.r * weights[i];
                b[1] += cb.g * weights[i];
                b[2] += cb.b * weights[i];
                b[3] += cb.a * weights[i];
            }
            bool transparent = false;
            const int w = modulation.Weight(x, y, transparent);
            uint8_t* out = output + size_t(y) * outputWidth * 4 + size_t(x) * 4;
            for (int c = 0; c < 4; ++c)
            {
                const int bits = c == 3 ? 4 : 5;
                const int a8 = ToByte(a[c], bits, k);
                const int b8 = ToByte(b[c], bits, k);
                // The weight counts eighths of B: A = 0, B = 255 and w = 3 give 765 >> 3 = 95.
                out[c] = static_cast<uint8_t>((a8 * (8 - w) + b8 * w) >> 3);
            }
            if (transparent)
                out[3] = 0;
        }
    }
}
