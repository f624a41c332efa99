/*
 * A three-index window slides over the strip, and counting and writing share the same degenerate
 * test, so the count matches the triangles written.
 */
#include "Runtime/Player/Geometry/TriangleStrip.h"

namespace
{
inline bool IsDegenerateStripTriangle(const uint16_t* s)
{
    return s[0] == s[1] || s[0] == s[2] || s[1] == s[2];
}
} // namespace

int32_t CountStripTriangles(const uint16_t* strip, int32_t indexCount)
{
    int32_t count = 0;
    // Signed comparison: fewer than three indices visit no position.
    for (int32_t k = 0; k < indexCount - 2; ++k)
        count += IsDegenerateStripTriangle(strip + k) ? 0 : 1;
    return count;
}

void StripToTriangles(const uint16_t* strip, int32_t indexCount, uint16_t* output)
{
    for (int32_t k = 0; k < indexCount - 2; ++k)
    {
        const uint16_t* s = strip + k;
        if (IsDegenerateStripTriangle(s))
            continue;
        // Parity follows k, not the triangles written: 0 1 2 3 gives (0,1,2) and (2,1,3), keeping
        // the winding alike.
        const bool odd = (k & 1) != 0;
        *output++ = odd ? s[1] : s[0];
        *output++ = odd ? s[0] : s[1];
        *output++ = s[2];
    }
}
