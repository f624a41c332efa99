#pragma once

#include <cstddef>
#include <cstdint>

// Software decoding of ETC1 and ETC2 levels into RGBA32 pixels (rows of outputWidth · 4 bytes).
// Blocks are read in row-major order, ceil(width / 4) · ceil(height / 4) of them; pixels of a
// block beyond the output are decoded but not written. sourceBytes bounds every block read:
// a block that is not wholly inside the source decodes as zero bytes instead of being read
// past the caller's buffer.
void DecodeETC_RGB(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight);
void DecodeETC2_RGB8A1(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight);
void DecodeETC2_RGBA8(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight);
