#include "Runtime/Fonts/FontAtlasPacker.h"

#include <algorithm>

namespace TextRenderingPrivate
{
FontAtlasPacker::FontAtlasPacker()
    : m_Used(kMemFont)
    , m_Empty(kMemFont)
    , m_Bits(kMemFont)
{
    Reset();
}

void FontAtlasPacker::Reset()
{
    m_Used.clear();
    m_Empty.clear();
    std::fill(m_Bits.begin(), m_Bits.end(), 0);
    m_Candidates.clear();
    m_Candidates.push_back(Point {0, 0});
    m_Search = 0;
}

void FontAtlasPacker::InsertCandidate(Point point)
{
    const PointOrder less;
    const auto at = std::lower_bound(m_Candidates.begin(), m_Candidates.end(), point, less);
    if (at != m_Candidates.end() && !less(point, *at))
        return;
    const size_t index = size_t(at - m_Candidates.begin());
    m_Candidates.insert(at, point);
    if (index <= m_Search)
        ++m_Search;
}

void FontAtlasPacker::UseBitsFor(int32_t cellSize)
{
    if (cellSize == m_BitsSide)
        return;
    m_BitsSide = std::max(cellSize, 0);
    m_WordsPerRow = (m_BitsSide + 63) / 64;
    m_Bits.clear();
    m_Bits.resize_initialized(size_t(m_BitsSide) * size_t(m_WordsPerRow), 0);
    for (const Rect& used : m_Used)
        MarkUsed(used);
}

void FontAtlasPacker::MarkUsed(const Rect& rect)
{
    // Clipped to the bits: rectangles placed in a larger cell keep only their part inside.
    const int32_t left = std::max(rect.x, 0);
    const int32_t right = int32_t(std::min<int64_t>(int64_t(rect.x) + rect.width, m_BitsSide));
    const int32_t top = std::max(rect.y, 0);
    const int32_t bottom = int32_t(std::min<int64_t>(int64_t(rect.y) + rect.height, m_BitsSide));
    if (left >= right)
        return;
    const Span span = SpanOf(left, right - left);
    for (int32_t row = top; row < bottom; ++row)
    {
        uint64_t* words = m_Bits.data() + size_t(row) * size_t(m_WordsPerRow);
        words[span.first] |= span.firstMask;
        if (span.first == span.last)
            continue;
        for (int32_t word = span.first + 1; word < span.last; ++word)
            words[word] = ~uint64_t(0);
        words[span.last] |= span.lastMask;
    }
}

FontAtlasPacker::Span FontAtlasPacker::SpanOf(int32_t x, int32_t width)
{
    const int32_t end = x + width;
    Span span;
    span.first = x >> 6;
    span.last = (end - 1) >> 6;
    span.firstMask = ~uint64_t(0) << (x & 63);
    span.lastMask = ~uint64_t(0) >> (63 - ((end - 1) & 63));
    if (span.first == span.last)
        span.firstMask &= span.lastMask;
    return span;
}

int32_t FontAtlasPacker::LastUsedBefore(int32_t top, int32_t bottom, int32_t x) const
{
    // Word by word from x leftwards, each the union of the rows: the first word with a used bit
    // holds the answer, and it is usually the first one looked at.
    for (int32_t word = (x - 1) >> 6; word >= 0 && x > 0; --word)
    {
        uint64_t bits = 0;
        const uint64_t* words = Row(top) + word;
        for (int32_t row = top; row < bottom; ++row, words += m_WordsPerRow)
            bits |= *words;
        const int32_t limit = x - word * 64;
        if (limit < 64)
            bits &= (uint64_t(1) << limit) - 1;
        if (bits != 0)
            return word * 64 + 63 - __builtin_clzll(bits);
    }
    return -1;
}

// An empty rectangle covers no pixel, but the rectangle tests still keep it out of the inside of
// a used rectangle, and keep others out of its line: empty ones are tested as rectangles.
bool FontAtlasPacker::FitsBesideRects(
    const dynamic_array<Rect>& rects, int32_t x, int32_t y, int32_t width, int32_t height)
{
    for (const Rect& used : rects)
    {
        if (x < used.x + used.width && used.x < x + width && y < used.y + used.height && used.y < y + height)
            return false;
    }
    return true;
}

int32_t FontAtlasPacker::SlideLeftBesideRects(const dynamic_array<Rect>& rects, int32_t x, int32_t y, int32_t height)
{
    int32_t stop = 0;
    for (const Rect& used : rects)
    {
        const int32_t right = used.x + used.width;
        if (used.y < y + height && y < used.y + used.height && right <= x && right > stop)
            stop = right;
    }
    return stop;
}

int32_t FontAtlasPacker::SlideUpBesideRects(const dynamic_array<Rect>& rects, int32_t x, int32_t y, int32_t width)
{
    int32_t stop = 0;
    for (const Rect& used : rects)
    {
        const int32_t bottom = used.y + used.height;
        if (used.x < x + width && x < used.x + used.width && bottom <= y && bottom > stop)
            stop = bottom;
    }
    return stop;
}

bool FontAtlasPacker::Fits(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellSize) const
{
    if (x < 0 || y < 0 || int64_t(x) + width > cellSize || int64_t(y) + height > cellSize)
        return false;
    if (width <= 0 || height <= 0)
        return FitsBesideRects(m_Used, x, y, width, height);
    const Span span = SpanOf(x, width);
    for (int32_t row = y; row < y + height; ++row)
    {
        if (!RowFree(row, span))
            return false;
    }
    return FitsBesideRects(m_Empty, x, y, width, height);
}

// Sliding one column at a time stops at the first used rectangle beside it: the nearest right
// edge to the left among those sharing rows, or column 0. The glyph's place is free, so no used
// rectangle in its rows reaches past x: the last used pixel left of x is such a right edge.
int32_t FontAtlasPacker::SlideLeft(int32_t x, int32_t y, int32_t height) const
{
    if (height <= 0)
        return SlideLeftBesideRects(m_Used, x, y, height);
    return std::max(SlideLeftBesideRects(m_Empty, x, y, height), LastUsedBefore(y, y + height, x) + 1);
}

// Likewise upwards: the first row above y with a used pixel in the glyph's columns.
int32_t FontAtlasPacker::SlideUp(int32_t x, int32_t y, int32_t width) const
{
    if (width <= 0)
        return SlideUpBesideRects(m_Used, x, y, width);
    const int32_t stop = SlideUpBesideRects(m_Empty, x, y, width);
    const Span span = SpanOf(x, width);
    for (int32_t row = y - 1; row >= stop; --row)
    {
        if (!RowFree(row, span))
            return row + 1;
    }
    return stop;
}

bool FontAtlasPacker::SearchFrom(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y)
{
    for (size_t point = m_Search; point < m_Candidates.size(); ++point)
    {
        int32_t px = m_Candidates[point].x;
        int32_t py = m_Candidates[point].y;
        if (!Fits(px, py, width, height, cellSize))
            continue;
        px = SlideLeft(px, py, height);
        py = SlideUp(px, py, width);
        m_Used.push_back(Rect {px, py, width, height});
        if (width <= 0 || height <= 0)
            m_Empty.push_back(m_Used.back());
        else
            MarkUsed(m_Used.back());
        m_Candidates.erase(m_Candidates.begin() + point);
        m_Search = point;
        InsertCandidate(Point {px + width, py});
        InsertCandidate(Point {px, py + height});
        x = px;
        y = py;
        return true;
    }
    return false;
}

bool FontAtlasPacker::Place(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y)
{
    UseBitsFor(cellSize);
    const bool fromStart = m_Search == 0;
    if (SearchFrom(width, height, cellSize, x, y))
        return true;
    if (fromStart)
        return false;
    m_Search = 0;
    return SearchFrom(width, height, cellSize, x, y);
}
} // namespace TextRenderingPrivate
