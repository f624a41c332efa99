#pragma once

#include <cstddef>
#include <cstdint>

// Software decoding of DXT1, DXT3 and DXT5 levels (S3TC) into 32-bit pixels, rows of
// outputWidth · 4 bytes. Blocks are read in row-major order, ceil(width / 4) · ceil(height / 4)
// of them; pixels of a block beyond the output are not written, and a block not wholly inside
// sourceBytes decodes as zero bytes.
//
// DXT1 levels come out as RGBA32 bytes (opaque: the engine's DXT1 has no alpha, so the
// three-colour mode's fourth entry is opaque black). DXT3 and DXT5 levels come out with each
// pixel's bytes reversed (A, B, G, R); the uploader turns them around.
void DecodeDXT1(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight);
void DecodeDXT3(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight);
void DecodeDXT5(uint8_t* output, const uint8_t* data, size_t sourceBytes, int32_t width, int32_t height,
    int32_t outputWidth, int32_t outputHeight);
