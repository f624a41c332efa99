#pragma once

#include <cstddef>
#include <cstdint>

// PVRTC version 1 decoding of one level into RGBA32 rows of outputWidth · 4 bytes; width ·
// height pixels (clipped to the output) are written. The level is read as a grid of at least
// 2x2 blocks in Morton order; words past sourceBytes read as zero.
void DecodePVRTC(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight, bool twoBitsPerPixel);
