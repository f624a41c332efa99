#include "Runtime/Image/Decoders/DXTDecoder.h"

#include <algorithm>
#include <cstring>

namespace
{
enum DxtKind
{
    kDxtKind1,
    kDxtKind3,
    kDxtKind5,
};

// A decoded 4x4 block, pixels indexed [y][x], bytes r, g, b, a.
struct DxtPatch
{
    uint8_t pixel[4][4][4];
};

inline uint32_t DxtRead16(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

inline uint32_t DxtRead32(const uint8_t* p)
{
    return DxtRead16(p) | (DxtRead16(p + 2) << 16);
}

// The entry k/n of the way from a to b as GPU decoders step it: the delta scaled by an 8-bit
// weight floor(255 k / n), divided by 256 and rounded towards minus infinity. Within one step
// of the exact fraction, and the same texels as the GL texture sampled natively.
inline int DxtInterpolate(int a, int b, int k, int n)
{
    const int scaled = (b - a) * (255 * k / n);
    return a + (scaled >= 0 ? scaled / 256 : -((-scaled + 255) / 256));
}

void ExpandRGB565(uint32_t colour, uint8_t* rgb)
{
    const uint32_t r = (colour >> 11) & 31;
    const uint32_t g = (colour >> 5) & 63;
    const uint32_t b = colour & 31;
    rgb[0] = uint8_t((r << 3) | (r >> 2));
    rgb[1] = uint8_t((g << 2) | (g >> 4));
    rgb[2] = uint8_t((b << 3) | (b >> 2));
}

// The colour half: two 565 end points and 2-bit indices, texel i at bits 2i. DXT3 and DXT5
// always interpolate four colours; DXT1 switches to three colours and black when c0 <= c1.
void DecodeDxtColourBlock(const uint8_t* block, bool fourColoursAlways, DxtPatch& patch)
{
    const uint32_t c0 = DxtRead16(block);
    const uint32_t c1 = DxtRead16(block + 2);
    const uint32_t indices = DxtRead32(block + 4);
    uint8_t palette[4][4];
    ExpandRGB565(c0, palette[0]);
    ExpandRGB565(c1, palette[1]);
    const bool fourColours = fourColoursAlways || c0 > c1;
    for (int k = 0; k < 3; ++k)
    {
        const int a = palette[0][k];
        const int b = palette[1][k];
        if (fourColours)
        {
            palette[2][k] = uint8_t(DxtInterpolate(a, b, 1, 3));
            palette[3][k] = uint8_t(DxtInterpolate(a, b, 2, 3));
        }
        else
        {
            palette[2][k] = uint8_t((a + b + 1) / 2);
            palette[3][k] = 0;
        }
    }
    for (int i = 0; i < 4; ++i)
        palette[i][3] = 255;
    for (int texel = 0; texel < 16; ++texel)
        std::memcpy(patch.pixel[texel / 4][texel % 4], palette[(indices >> (2 * texel)) & 3], 4);
}

// DXT3: 4-bit alpha per texel, texel i at bits 4i of the little-endian 64-bit word.
void DecodeDxtExplicitAlpha(const uint8_t* block, DxtPatch& patch)
{
    for (int texel = 0; texel < 16; ++texel)
    {
        const uint32_t nibble = (block[texel / 2] >> (4 * (texel & 1))) & 15;
        patch.pixel[texel / 4][texel % 4][3] = uint8_t(nibble | (nibble << 4));
    }
}

// DXT5: two alpha end points and 3-bit indices over the next six bytes, texel i at bits 3i.
void DecodeDxtInterpolatedAlpha(const uint8_t* block, DxtPatch& patch)
{
    const int a0 = block[0];
    const int a1 = block[1];
    int palette[8] = {a0, a1};
    for (int code = 2; code < 8; ++code)
    {
        if (a0 > a1)
            palette[code] = DxtInterpolate(a0, a1, code - 1, 7);
        else if (code < 6)
            palette[code] = DxtInterpolate(a0, a1, code - 1, 5);
        else
            palette[code] = code == 6 ? 0 : 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int texel = 0; texel < 16; ++texel)
        patch.pixel[texel / 4][texel % 4][3] = uint8_t(palette[(bits >> (3 * texel)) & 7]);
}

void WalkDxtBlocks(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight, DxtKind kind)
{
    const int32_t blocksAcross = (width + 3) / 4;
    const int32_t blockRows = (height + 3) / 4;
    const size_t blockBytes = kind == kDxtKind1 ? 8 : 16;
    const size_t stride = size_t(outputWidth) * 4;
    const uint8_t zeroBlock[16] = {};
    size_t offset = 0;
    DxtPatch patch;
    for (int32_t r = 0; r < blockRows; ++r)
        for (int32_t c = 0; c < blocksAcross; ++c, offset += blockBytes)
        {
            const uint8_t* block = data != nullptr && offset + blockBytes <= sourceBytes ? data + offset : zeroBlock;
            const uint8_t* colour = kind == kDxtKind1 ? block : block + 8;
            DecodeDxtColourBlock(colour, kind != kDxtKind1, patch);
            if (kind == kDxtKind3)
                DecodeDxtExplicitAlpha(block, patch);
            else if (kind == kDxtKind5)
                DecodeDxtInterpolatedAlpha(block, patch);
            const int32_t patchWidth = std::min(4, outputWidth - 4 * c);
            const int32_t patchHeight = std::min(4, outputHeight - 4 * r);
            for (int32_t y = 0; y < patchHeight; ++y)
                for (int32_t x = 0; x < patchWidth; ++x)
                {
                    uint8_t* out = output + size_t(4 * r + y) * stride + size_t(4 * c + x) * 4;
                    const uint8_t* in = patch.pixel[y][x];
                    if (kind == kDxtKind1)
                        std::memcpy(out, in, 4);
                    else
                        for (int k = 0; k < 4; ++k)
                            out[k] = in[3 - k];
                }
        }
}
} // namespace

void DecodeDXT1(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight)
{
    WalkDxtBlocks(output, data, sourceBytes, width, height, outputWidth, outputHeight, kDxtKind1);
}

void DecodeDXT3(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight)
{
    WalkDxtBlocks(output, data, sourceBytes, width, height, outputWidth, outputHeight, kDxtKind3);
}

void DecodeDXT5(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight)
{
    WalkDxtBlocks(output, data, sourceBytes, width, height, outputWidth, outputHeight, kDxtKind5);
}
