#pragma once

#include <cstdint>

// The picture a texture holds when its PNG or JPEG bytes cannot be decoded: a red question
// mark on white, 8x8 RGB24, row 0 (the texture's bottom row) first.
constexpr int32_t kFallbackImageSize = 8;
extern const uint8_t kFallbackImageRGB24[kFallbackImageSize * kFallbackImageSize * 3];
