#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/Image/ImageReference.h"

#include <cstdint>

// Single pixels and rectangles of texture levels on the CPU. The wrap flag is the texture's
// wrap mode: 0 repeats, anything else clamps. Failures log as errors and return false or white.
ColorRGBAf ReadPixelFloat(const uint8_t* pixel, TextureFormat format);
ColorRGBA32 ReadPixel32(const uint8_t* pixel, TextureFormat format);
void WritePixelFloat(uint8_t* pixel, const ColorRGBAf& color, TextureFormat format);

ColorRGBAf GetPixel(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t wrap, int32_t x,
    int32_t y);
ColorRGBAf GetPixelBilinear(
    const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t wrap, float u, float v);
// out holds w · h colours, row-major from (x, y).
bool GetPixels(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y, int32_t w,
    int32_t h, ColorRGBAf* out);
bool GetPixels32(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x, int32_t y,
    int32_t w, int32_t h, ColorRGBA32* out);
void SetPixel(const ImageReference& image, int32_t x, int32_t y, int32_t wrap, const ColorRGBAf& color);

// The RGBA32 pixels of the blocks covering a rectangle of a compressed level. The buffer
// (label "TempAlloc", freed by the caller) has rowPixels pixels per row; the rectangle's
// first pixel is at (x mod blockSide, y mod blockSide). Null for a format without a decoder.
struct DecodedRegion
{
    uint8_t* pixels;
    int32_t rowPixels;
    int32_t blockSide;
};
DecodedRegion DecodeCompressedRegion(const uint8_t* data, int32_t width, int32_t height, TextureFormat format, int32_t x,
    int32_t y, int32_t w, int32_t h);
