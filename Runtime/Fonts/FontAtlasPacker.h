#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <vector>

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
//
// The used pixels are also kept as one bit each, row by row, so that testing a corner and
// sliding a glyph cost a few words per row rather than a look at every placed rectangle; empty
// rectangles, which cover no pixel, are still tested one by one.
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
    // Sorted by PointOrder, no two alike: a sorted array rather than a tree, since the search walks
    // it front to back and a cell holds a few hundred corners.
    using PointList = std::vector<Point>;

    FontAtlasPacker();
    FontAtlasPacker(const FontAtlasPacker&) = delete;
    FontAtlasPacker& operator=(const FontAtlasPacker&) = delete;

    // No used rectangles, the one candidate (0, 0), the search at its start.
    void Reset();
    // Places a width x height rectangle in a cell of cellSize; false when the cell has no room.
    bool Place(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y);

    const dynamic_array<Rect>& GetUsedRects() const { return m_Used; }
    const PointList& GetCandidates() const { return m_Candidates; }

private:
    bool Fits(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellSize) const;
    static bool FitsBesideRects(const dynamic_array<Rect>& rects, int32_t x, int32_t y, int32_t width, int32_t height);
    static int32_t SlideLeftBesideRects(const dynamic_array<Rect>& rects, int32_t x, int32_t y, int32_t height);
    static int32_t SlideUpBesideRects(const dynamic_array<Rect>& rects, int32_t x, int32_t y, int32_t width);
    int32_t SlideLeft(int32_t x, int32_t y, int32_t height) const;
    int32_t SlideUp(int32_t x, int32_t y, int32_t width) const;
    bool SearchFrom(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y);
    // Adds the corner unless it is listed; the search keeps its place on the corner it was on.
    void InsertCandidate(Point point);
    // The bits of a cell of cellSize, made again from the used rectangles when the size changes.
    void UseBitsFor(int32_t cellSize);
    void MarkUsed(const Rect& rect);
    // The words a run of columns (width at least 1) covers, and the bits of it in the end words.
    struct Span
    {
        int32_t first, last;
        uint64_t firstMask, lastMask;
    };
    static Span SpanOf(int32_t x, int32_t width);
    bool RowFree(int32_t row, const Span& span) const
    {
        const uint64_t* words = Row(row);
        if ((words[span.first] & span.firstMask) != 0)
            return false;
        if (span.first == span.last)
            return true;
        for (int32_t word = span.first + 1; word < span.last; ++word)
            if (words[word] != 0)
                return false;
        return (words[span.last] & span.lastMask) == 0;
    }
    // The highest used column below x in rows top to bottom (exclusive), or -1.
    int32_t LastUsedBefore(int32_t top, int32_t bottom, int32_t x) const;
    const uint64_t* Row(int32_t row) const { return m_Bits.data() + size_t(row) * size_t(m_WordsPerRow); }

    dynamic_array<Rect> m_Used;
    // The used rectangles with no pixels (width or height 0), which the bits cannot show.
    dynamic_array<Rect> m_Empty;
    dynamic_array<uint64_t> m_Bits;
    int32_t m_BitsSide = 0;
    int32_t m_WordsPerRow = 0;
    PointList m_Candidates;
    // The index of the corner the next search starts at (the list's length: its end).
    size_t m_Search = 0;
};
} // namespace TextRenderingPrivate
