/*
 * Turns float rectangles into pixel rectangles by rounding their edges, and flips them between
 * bottom and top origins.
 */
#include "Runtime/Device/PixelRect.h"

#include <algorithm>
#include <cstdint>

namespace
{
int RoundPixelEdge(float value)
{
    float shifted = value + 0.5f;
    // The cast truncates towards zero, so negatives are pushed down first: -1.7 becomes -1.2, then
    // about -2.2, giving -2 instead of -1.
    if (shifted < 0.0f)
        shifted += -0.99999994f;
    return int(shifted);
}

int RoundFarPixelEdge(float value)
{
    const float shifted = value + 0.5f;
    return shifted < 0.0f ? 0 : int(uint32_t(shifted));
}
} // namespace

RectInt RectfToRectInt(const Rectf& rect)
{
    RectInt result;
    result.x = RoundPixelEdge(rect.x);
    result.y = RoundPixelEdge(rect.y);
    // The size is the distance between rounded edges: x 0.4 with width 1.2 spans 0 to 2, so the
    // width is 2.
    result.width = RoundFarPixelEdge(rect.x + rect.width) - result.x;
    result.height = RoundFarPixelEdge(rect.y + rect.height) - result.y;
    return result;
}

void FlipRectVertically(RectInt& rect, int targetHeight)
{
    const int top = targetHeight - rect.y - rect.height;
    const int bottom = targetHeight - rect.y;
    // With height 100, y 90 and height 20, the edges are -10 and 10, which leaves y 0 and height
    // 10.
    const int y = std::max(0, std::min(top, bottom));
    rect.height = std::max(0, std::max(top, bottom) - y);
    rect.y = y;
}
