#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Image/ImageReference.h"

#include <cstdint>

// How the rows are filtered and deflated. The default lets libpng pick a filter per row, the
// smallest files; `upFilterOnly` filters every row against the one above, about three times
// faster for a game frame at nearly the same size (frames written every frame use it).
struct PngEncodeSettings
{
    int compressionLevel = 1;
    bool upFilterOnly = false;
};

// Encodes an image as an 8-bit PNG: RGBA when its format has alpha, else RGB; other formats are
// converted first. Rows are written from the last in memory to the first (bottom-up images
// become top-down files). False on a libpng error or an image without data.
bool EncodeImageToPNG(
    const ImageReference& image, dynamic_array<uint8_t>& bytes, const PngEncodeSettings& settings = {});
// Encodes, then writes the bytes to the path through the file system.
bool SaveImageToPNGFile(const ImageReference& image, const char* path, const PngEncodeSettings& settings = {});
