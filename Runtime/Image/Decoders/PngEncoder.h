#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Image/ImageReference.h"

#include <cstdint>

// Encodes an image as an 8-bit PNG: RGBA when its format has alpha, else RGB; other formats are
// converted first. Rows are written from the last in memory to the first (bottom-up images
// become top-down files). False on a libpng error or an image without data.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& bytes);
// Encodes, then writes the bytes to the path through the file system.
bool SaveImageToPNGFile(const ImageReference& image, const char* path);
