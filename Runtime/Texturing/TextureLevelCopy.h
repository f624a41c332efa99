#pragma once

#include "Runtime/Image/ImageReference.h"

#include <cstdint>

class SharedTextureData;

// How many levels to go down from a source so it is not smaller than the destination by more
// than the power-of-two rounding.
int32_t ChooseSourceMipLevel(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
    int32_t destinationHeight);
// Copies a level of an image (decompressed when needed) into destination. Mode 0 copies the
// corner and repeats its last column and row into the rest. False when the level cannot be read.
bool BlitLevelToImage(
    const SharedTextureData& data, ImageReference& destination, int blitMode, bool chooseLevel, int image);
// Fills one level of one image of target from data (the scaled and unscaled upload copies).
void CopyLevelFromData(
    const SharedTextureData& data, SharedTextureData& target, int image, int level, bool allowCompressed, bool scaled);
// Copies compressed blocks unchanged into a wider block grid, zeroing the rest.
void CopyCompressedLevel(
    const SharedTextureData& data, uint8_t* destination, int32_t width, int32_t height, int image);
