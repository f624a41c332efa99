#pragma once

#include "Runtime/Image/TextureFormat.h"

#include <cstdint>

// One destination row produced from one (point) or two (bilinear) source rows. Positions are
// 16.16 fixed point in source pixels; kept in 64 bits so that very wide rows cannot wrap.
struct RowSampleJob
{
    uint8_t* destination;
    const uint8_t* row0;
    const uint8_t* row1; // bilinear only: the next source row
    int32_t count;
    int32_t sourceWidth; // the right neighbour of the last source pixel is the pixel itself
    uint64_t xStart;
    uint64_t xStep;
    uint32_t yFraction; // low 16 bits of the row position
};

using RowSampler = void (*)(const RowSampleJob& job);

// Point sampler by pixel size (1-4 bytes); null for other sizes.
RowSampler GetPointRowSampler(int32_t bytesPerPixel);
// Bilinear sampler of an 8-bit family format; null for formats without one.
RowSampler GetBilinearRowSampler(TextureFormat format);
