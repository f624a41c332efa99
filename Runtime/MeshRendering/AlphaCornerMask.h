#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Containers/dynamic_bitset.h"

#include <cstdint>

struct ColorRGBA32;

// One bit per point of a width x height lattice, row-major (index = x + y * width). A sprite's
// opaque area lives on the lattice of its pixel corners: (w + 1) x (h + 1) points for w x h
// pixels, point (x, y) being the corner of pixel (x, y) with the smallest coordinates.
class AlphaCornerMask
{
public:
    AlphaCornerMask() = default;
    AlphaCornerMask(int width, int height);

    // The corner lattice of the pixels whose alpha is above `threshold`, with the opaque area
    // first grown by `dilation` pixels of city-block distance (0: not grown).
    static AlphaCornerMask FromPixels(const ColorRGBA32* pixels, int width, int height, uint8_t threshold, int dilation);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    // Points off the lattice read as clear.
    bool Get(int x, int y) const { return Contains(x, y) && m_Bits.test(size_t(x + y * m_Width)); }
    void Set(int x, int y, bool value) { m_Bits.set(size_t(x + y * m_Width), value); }
    void Flip(int x, int y) { Set(x, y, !Get(x, y)); }
    // The first set point in index order; false when none is set.
    bool FindFirstSet(int& x, int& y) const;

private:
    int m_Width = 0;
    int m_Height = 0;
    dynamic_bitset m_Bits {kMemTempAlloc};
};

// Every pixel's 4-neighbour distance to the nearest set pixel (0 on set pixels, at most w + h):
// a forward pass in index order, then a backward pass.
void CityBlockDistanceTransform(const uint8_t* set, int width, int height, dynamic_array<int32_t>& distances);
// Every pixel within `distance` (city-block) of a set pixel becomes set.
void DilateAlphaMask(uint8_t* set, int width, int height, int distance);
