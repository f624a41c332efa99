#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <set>

namespace TextRenderingPrivate
{
// Places glyph rectangles in one square cell of a font atlas. Free space is tracked as candidate
// corners ordered by x + y (then x), so glyphs fill the cell from its top-left corner outwards:
//
//   +-----+---o        a placed rectangle adds the corner right of it and the corner below it;
//   |  A  |            the next glyph tries the nearest corner first, then slides left and up
//   +-----+            into any gap the corners left behind.
//   o
//
// The search resumes where the last glyph was placed; only a search that reaches the end goes
// back to the first corner, and one that fails from the first corner means the cell is full.
class FontAtlasPacker
{
public:
    struct Rect
    {
        int32_t x, y, width, height;
    };
    struct Point
    {
        int32_t x, y;
    };
    struct PointOrder
    {
        bool operator()(const Point& a, const Point& b) const
        {
            const int64_t sumA = int64_t(a.x) + a.y;
            const int64_t sumB = int64_t(b.x) + b.y;
            return sumA != sumB ? sumA < sumB : a.x < b.x;
        }
    };
    using PointSet = std::set<Point, PointOrder>;

    FontAtlasPacker();
    FontAtlasPacker(const FontAtlasPacker&) = delete;
    FontAtlasPacker& operator=(const FontAtlasPacker&) = delete;

    // No used rectangles, the one candidate (0, 0), the search at its start.
    void Reset();
    // Places a width x height rectangle in a cell of cellSize; false when the cell has no room.
    bool Place(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y);

    const dynamic_array<Rect>& GetUsedRects() const { return m_Used; }
    const PointSet& GetCandidates() const { return m_Candidates; }

private:
    bool Fits(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellSize) const;
    int32_t SlideLeft(int32_t x, int32_t y, int32_t height) const;
    int32_t SlideUp(int32_t x, int32_t y, int32_t width) const;
    bool SearchFrom(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y);

    dynamic_array<Rect> m_Used;
    PointSet m_Candidates;
    PointSet::iterator m_Search;
};
} // namespace TextRenderingPrivate
