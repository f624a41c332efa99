/*
 * Turns a pixel block's alpha into a bit mask over pixel corners. FromPixels thresholds alpha into
 * one byte per pixel, optionally grows that set through the distance transform, then marks the
 * four corners of every set pixel. FindFirstSet scans the packed words of the result.
 */
#include "Runtime/MeshRendering/AlphaCornerMask.h"

#include "Runtime/CoreServices/Math/ColorRGBA32.h"

#include <algorithm>

AlphaCornerMask::AlphaCornerMask(int width, int height)
    : m_Width(width)
    , m_Height(height)
{
    m_Bits.resize(size_t(width) * size_t(height));
}

bool AlphaCornerMask::FindFirstSet(int& x, int& y) const
{
    const uint32_t* words = m_Bits.words();
    for (size_t w = 0; w < m_Bits.word_count(); ++w)
    {
        // Besides saving time, the skip is required: __builtin_ctz is undefined for 0.
        if (words[w] == 0)
            continue;
        // Word 1 with lowest set bit 3 gives index 35; on a lattice 10 wide that is x = 5, y = 3.
        const size_t index = w * 32 + size_t(__builtin_ctz(words[w]));
        x = int(index % size_t(m_Width));
        y = int(index / size_t(m_Width));
        return true;
    }
    return false;
}

void CityBlockDistanceTransform(const uint8_t* set, int width, int height, dynamic_array<int32_t>& distances)
{
    // Exceeds the longest possible distance, (width - 1) + (height - 1), so it can stand for
    // "nothing found yet".
    const int32_t far = width + height;
    distances.resize_uninitialized(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const size_t i = size_t(x + y * width);
            int32_t d = set[i] != 0 ? 0 : far;
            if (y > 0)
                d = std::min(d, distances[i - size_t(width)] + 1);
            if (x > 0)
                d = std::min(d, distances[i - 1] + 1);
            distances[i] = std::min(d, far);
        }
    }
    // The first pass saw just the neighbours above and to the left; this one brings in those below
    // and to the right. The row 0 0 1 0 (far = 5) becomes 5 5 0 1, then 2 1 0 1.
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = width - 1; x >= 0; --x)
        {
            const size_t i = size_t(x + y * width);
            int32_t d = distances[i];
            if (y + 1 < height)
                d = std::min(d, distances[i + size_t(width)] + 1);
            if (x + 1 < width)
                d = std::min(d, distances[i + 1] + 1);
            distances[i] = d;
        }
    }
}

void DilateAlphaMask(uint8_t* set, int width, int height, int distance)
{
    dynamic_array<int32_t> distances(kMemTempAlloc);
    CityBlockDistanceTransform(set, width, height, distances);
    for (size_t i = 0; i < distances.size(); ++i)
        set[i] = distances[i] <= distance ? 1 : 0;
}

AlphaCornerMask AlphaCornerMask::FromPixels(
    const ColorRGBA32* pixels, int width, int height, uint8_t threshold, int dilation)
{
    dynamic_array<uint8_t> opaque(kMemTempAlloc);
    opaque.resize_uninitialized(size_t(width) * size_t(height));
    for (size_t i = 0; i < opaque.size(); ++i)
        opaque[i] = pixels[i].a > threshold ? 1 : 0;
    if (dilation != 0)
        DilateAlphaMask(opaque.data(), width, height, dilation);
    // One more point than pixels each way. Neighbouring pixels share corners, so two side by side
    // set 6 points, not 8.
    AlphaCornerMask mask(width + 1, height + 1);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (opaque[size_t(x + y * width)] == 0)
                continue;
            mask.Set(x, y, true);
            mask.Set(x + 1, y, true);
            mask.Set(x, y + 1, true);
            mask.Set(x + 1, y + 1, true);
        }
    }
    return mask;
}
