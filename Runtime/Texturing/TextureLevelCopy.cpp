/*
 * Fills texture levels from the best fitting level of another texture's data. CopyLevelFromData
 * chooses the path: compressed targets may take blocks unchanged through CopyCompressedLevel,
 * others go through BlitLevelToImage, which decompresses when needed. Both paths use
 * ChooseSourceMipLevel and limit its answer to the levels that exist.
 */
#include "Runtime/Texturing/TextureLevelCopy.h"

#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Texturing/SharedTextureData.h"

#include <algorithm>

namespace
{
// Rounds up: 5 gives 3, 4 gives 2, and 1 or less gives 0. The 64-bit shift keeps sides above 2^30
// from overflowing.
int32_t CeilLog2Side(int32_t value)
{
    int32_t log = 0;
    while ((int64_t(1) << log) < value)
        ++log;
    return log;
}

int32_t RoundUpToFour(int32_t value)
{
    // 5 becomes 8, while 8 stays 8.
    return (value + 3) & ~3;
}
} // namespace

int32_t ChooseSourceMipLevel(
    int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth, int32_t destinationHeight)
{
    // The axis that shrinks more decides: 256x64 into 60x60 gives max(0, 8 - 6, 6 - 6) = 2, a
    // 64x16 level.
    return std::max({0, CeilLog2Side(sourceWidth) - CeilLog2Side(destinationWidth),
        CeilLog2Side(sourceHeight) - CeilLog2Side(destinationHeight)});
}

bool BlitLevelToImage(
    const SharedTextureData& data, ImageReference& destination, int blitMode, bool chooseLevel, int image)
{
    int level = chooseLevel ? ChooseSourceMipLevel(data.GetWidth(), data.GetHeight(), destination.GetWidth(),
                                  destination.GetHeight())
                            : 0;
    // A source with too short a mip chain gives its smallest level instead.
    level = std::min(level, data.GetMipCount() - 1);
    const uint8_t* levelData = data.GetLevelData(image, level);
    if (levelData == nullptr)
        return false;
    const int32_t width = data.GetLevelWidth(level);
    const int32_t height = data.GetLevelHeight(level);
    const TextureFormat format = data.GetFormat();

    Image decoded;
    ImageReference source;
    if (IsCompressedTextureFormat(format))
    {
        // Compressed data decodes in whole 4x4 blocks, so a 2x2 level needs a 4x4 image; the
        // sub-image below cuts the padding off again. decoded is declared outside this branch
        // because source still refers to its pixels in the blit.
        decoded.ReformatImage(RoundUpToFour(width), RoundUpToFour(height), kTexFormatRGBA32);
        if (!DecompressNativeTextureFormat(format, width, height, levelData,
                data.GetLevelBytesInImage(image, level), decoded.GetWidth(), decoded.GetHeight(),
                decoded.GetImageData()))
            return false;
        source = decoded.GetSubImage(0, 0, width, height);
    }
    else
    {
        if (!ImageReference::IsImageFormat(format))
            return false;
        source = ImageReference(width, height, width * GetBytesPerPixel(format), format,
            const_cast<uint8_t*>(levelData));
    }
    destination.BlitImage(source, BlitMode(blitMode));
    if (blitMode == kBlitModeCopy)
        PadImageEdges(destination, width, height);
    return true;
}

void CopyLevelFromData(
    const SharedTextureData& data, SharedTextureData& target, int image, int level, bool allowCompressed, bool scaled)
{
    // An empty source leaves the target level untouched.
    if (data.GetWidth() == 0 || data.GetHeight() == 0)
        return;
    const int32_t width = target.GetLevelWidth(level);
    const int32_t height = target.GetLevelHeight(level);
    // Blocks are copied without conversion, so on this path target must have the same format as
    // data.
    if (allowCompressed && IsCompressedTextureFormat(target.GetFormat()))
    {
        if (uint8_t* destination = target.GetLevelData(image, level))
            CopyCompressedLevel(data, destination, width, height, image);
        return;
    }
    ImageReference view;
    if (target.GetImageReference(image, level, view))
        BlitLevelToImage(data, view, scaled ? kBlitModeBilinear : kBlitModeCopy, true, image);
}

void CopyCompressedLevel(
    const SharedTextureData& data, uint8_t* destination, int32_t width, int32_t height, int image)
{
    const int level
        = std::min(data.GetMipCount() - 1, ChooseSourceMipLevel(data.GetWidth(), data.GetHeight(), width, height));
    const uint8_t* source = data.GetLevelData(image, level);
    if (source == nullptr)
        return;
    CopyCompressedBlocks(data.GetFormat(), source, data.GetLevelWidth(level), data.GetLevelHeight(level), destination,
        width, height, true);
}
