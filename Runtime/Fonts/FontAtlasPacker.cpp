#include "Runtime/Fonts/FontAtlasPacker.h"

namespace TextRenderingPrivate
{
FontAtlasPacker::FontAtlasPacker()
    : m_Used(kMemFont)
{
    Reset();
}

void FontAtlasPacker::Reset()
{
    m_Used.clear();
    m_Candidates.clear();
    m_Candidates.insert(Point {0, 0});
    m_Search = m_Candidates.begin();
}

bool FontAtlasPacker::Fits(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cellSize) const
{
    if (x < 0 || y < 0 || int64_t(x) + width > cellSize || int64_t(y) + height > cellSize)
        return false;
    for (const Rect& used : m_Used)
    {
        if (x < used.x + used.width && used.x < x + width && y < used.y + used.height && used.y < y + height)
            return false;
    }
    return true;
}

// Sliding one column at a time stops at the first used rectangle beside it: the nearest right
// edge to the left among those sharing rows, or column 0.
int32_t FontAtlasPacker::SlideLeft(int32_t x, int32_t y, int32_t height) const
{
    int32_t stop = 0;
    for (const Rect& used : m_Used)
    {
        const int32_t right = used.x + used.width;
        if (used.y < y + height && y < used.y + used.height && right <= x && right > stop)
            stop = right;
    }
    return stop;
}

int32_t FontAtlasPacker::SlideUp(int32_t x, int32_t y, int32_t width) const
{
    int32_t stop = 0;
    for (const Rect& used : m_Used)
    {
        const int32_t bottom = used.y + used.height;
        if (used.x < x + width && x < used.x + used.width && bottom <= y && bottom > stop)
            stop = bottom;
    }
    return stop;
}

bool FontAtlasPacker::SearchFrom(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y)
{
    for (PointSet::iterator point = m_Search; point != m_Candidates.end(); ++point)
    {
        int32_t px = point->x;
        int32_t py = point->y;
        if (!Fits(px, py, width, height, cellSize))
            continue;
        px = SlideLeft(px, py, height);
        py = SlideUp(px, py, width);
        m_Used.push_back(Rect {px, py, width, height});
        m_Search = m_Candidates.erase(point);
        m_Candidates.insert(Point {px + width, py});
        m_Candidates.insert(Point {px, py + height});
        x = px;
        y = py;
        return true;
    }
    return false;
}

bool FontAtlasPacker::Place(int32_t width, int32_t height, int32_t cellSize, int32_t& x, int32_t& y)
{
    const bool fromStart = m_Search == m_Candidates.begin();
    if (SearchFrom(width, height, cellSize, x, y))
        return true;
    if (fromStart)
        return false;
    m_Search = m_Candidates.begin();
    return SearchFrom(width, height, cellSize, x, y);
}
} // namespace TextRenderingPrivate
