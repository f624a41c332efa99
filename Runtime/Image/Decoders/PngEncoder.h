#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Image/ImageReference.h"

#include <cstdint>

// How the rows are filtered. Adaptive lets libpng pick a filter per row, the smallest files;
// one fixed filter skips the per-row trials.
enum class PngRowFilter : int
{
    kAdaptive,
    kNone,
    kSub,
    kUp,
    kPaeth,
};

// Who deflates: libpng through zlib, row by row; or libdeflate over the whole filtered image at
// once (one fixed row filter, adaptive counts as up; the strategy is not used), several times
// faster at the same level.
enum class PngDeflater : int
{
    kZlib,
    kLibdeflate,
};

// How the rows are filtered and deflated: the level (zlib's, or libdeflate's 1 to 12) and zlib's
// strategy (Z_DEFAULT_STRATEGY 0, Z_FILTERED 1, Z_HUFFMAN_ONLY 2, Z_RLE 3).
struct PngEncodeSettings
{
    int compressionLevel = 1;
    PngRowFilter rowFilter = PngRowFilter::kAdaptive;
    int compressionStrategy = 0;
    PngDeflater deflater = PngDeflater::kZlib;
};

// Encodes an image as an 8-bit PNG: RGBA when its format has alpha, else RGB; other formats are
// converted first. Rows are written from the last in memory to the first (bottom-up images
// become top-down files). False on a libpng error or an image without data.
bool EncodeImageToPNG(
    const ImageReference& image, dynamic_array<uint8_t>& bytes, const PngEncodeSettings& settings = {});
// Encodes, then writes the bytes to the path through the file system.
bool SaveImageToPNGFile(const ImageReference& image, const char* path, const PngEncodeSettings& settings = {});
