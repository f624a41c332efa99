#pragma once

#include <cstdint>

// Post-processing of the meta-pass images: 4 bytes per texel, alpha last (after
// SwizzleARGBToRGBA), rows top to bottom as read back. A texel of alpha 0 is one no triangle
// covered; dilation fills it from covered neighbours so bilinear fetches near chart seams do not
// pick up black.

// (a, r, g, b) -> (r, g, b, a) for each of `texelCount` texels, in place.
void SwizzleARGBToRGBA(uint8_t* image, int64_t texelCount);

// One texel of `target` from the covered texels among `neighbours` (offsets into `source`, in
// texels): colour channels averaged with alpha / 255 as weight, alpha the mean weight, each
// truncated. Not written when no neighbour is covered. All in single precision.
void FillTexelFromNeighbours(
    const uint8_t* source, uint8_t* target, int64_t centre, const int64_t* neighbours, int count);
// The same, counting only neighbours of the centre texel's chart.
void FillTexelFromChartNeighbours(const uint8_t* source, uint8_t* target, int64_t centre, const int64_t* neighbours,
    int count, const int32_t* chartMap);

// Covered texels copied, uncovered ones filled from their 3 x 3 neighbourhood clipped at the
// border (of their chart when a chart map, one id per texel, is given).
void DilateImagePass(const uint8_t* source, uint8_t* target, int width, int height, const int32_t* chartMap);
// Each output texel the per-channel mean of a 2 x 2 block, truncated; output rows of width / 2
// texels written from the start of the same buffer.
void DownsampleImage2x2(uint8_t* image, int width, int height);
// `passes` dilations, then `downsampleCount` halvings; the result, (width >> n) x (height >> n),
// into `destination`. False when scratch memory cannot be had.
bool DilateAndDownsample(const uint8_t* image, int width, int height, int downsampleCount, int passes,
    uint8_t* destination, const int32_t* chartMap);
// Without `postProcess` a plain copy of width x height texels; with it DilateAndDownsample.
bool PostProcessGIImage(const uint8_t* image, int width, int height, uint8_t* destination, int downsampleCount,
    int passes, bool postProcess, const int32_t* chartMap);
