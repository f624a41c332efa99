#pragma once

#include <cstdint>

// Triangle strips of 16-bit indices to triangle lists. Position k of a strip is the triangle
// (s[k], s[k+1], s[k+2]); positions with two equal indices are degenerate and skipped. Odd
// positions swap their first two indices, by position in the strip, degenerate ones included.
int32_t CountStripTriangles(const uint16_t* strip, int32_t indexCount);
// The output has room for 3 · CountStripTriangles of the same strip.
void StripToTriangles(const uint16_t* strip, int32_t indexCount, uint16_t* output);
