/*
 * Finds the outlines in a block of pixels and simplifies them with one common detail value. Build
 * keeps two masks: the reference stays as made, while the working mask is used up by tracing.
 * TraceNextContour follows the border of the first set point and then inverts the enclosed region,
 * so a hole turns into set points that a later round finds. The reference mask tells the two kinds
 * apart. Simplification waits until all contours are traced, because the detail depends on their
 * total area and point count.
 */
#include "Runtime/MeshRendering/SpriteOutlineSet.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kNeighbourX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kNeighbourY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

int NeighbourCode(int dx, int dy)
{
    for (int code = 0; code < 8; ++code)
    {
        if (kNeighbourX[code] == dx && kNeighbourY[code] == dy)
            return code;
    }
    return 0;
}

// Moore-neighbour step: from the direction of the previous point, plus one, the first set
// neighbour in code order.
bool StepToNextContourPoint(const AlphaCornerMask& mask, int x, int y, int previousX, int previousY, int& nextX, int& nextY)
{
    // Starting one past the previous point makes that point the last one tried, so the walk turns
    // back only at a dead end. Coming from the left (code 0), the search begins at (-1, -1).
    const int start = NeighbourCode(previousX - x, previousY - y) + 1;
    for (int i = 0; i < 8; ++i)
    {
        const int code = (start + i) % 8;
        if (mask.Get(x + kNeighbourX[code], y + kNeighbourY[code]))
        {
            nextX = x + kNeighbourX[code];
            nextY = y + kNeighbourY[code];
            return true;
        }
    }
    return false;
}
} // namespace

float ComputeAutoOutlineDetail(const std::vector<std::unique_ptr<SpriteOutline>>& outlines, float signedArea)
{
    float total = 0.0f;
    for (const std::unique_ptr<SpriteOutline>& outline : outlines)
        total += outline->GetKind() == '-' ? 2.0f : float(outline->GetPoints().size()) - 2.0f;
    if (total == 0.0f)
        return 0.0f;
    // More points for the same area mean a higher detail value and thus more removals: an area of
    // 10000 with a total of 20 gives about 0.80, with a total of 40 about 0.90.
    return std::clamp(1.0f - 4.0690103e-4f * signedArea / total, 0.0f, 1.0f);
}

void SpriteOutlineSet::Build(const ColorRGBA32* pixels, int width, int height, int dilation)
{
    m_Outlines.clear();
    m_Reference = AlphaCornerMask::FromPixels(pixels, width, height, 0, dilation);
    m_Working = m_Reference;
    float signedArea = 0.0f;
    dynamic_array<OutlinePoint> points(kMemTempAlloc);
    char kind = '+';
    float area = 0.0f;
    while (TraceNextContour(points, kind, area))
    {
        // In a 64 x 64 block, holes under 1024 are dropped and so end up covered. They are already
        // erased from the working mask, so the loop moves on.
        if (kind == '-' && area < float(width) * float(height) * 0.25f)
            continue;
        m_Outlines.push_back(std::make_unique<SpriteOutline>(points, width, height, kind, area));
        signedArea += kind == '+' ? area : -area;
    }
    const float detail = ComputeAutoOutlineDetail(m_Outlines, signedArea);
    for (const std::unique_ptr<SpriteOutline>& outline : m_Outlines)
    {
        outline->Simplify(detail);
        for (OutlinePoint& point : outline->GetPoints())
        {
            point.x = std::floor(point.x + 0.5f);
            point.y = std::floor(point.y + 0.5f);
        }
    }
}

bool SpriteOutlineSet::TraceNextContour(dynamic_array<OutlinePoint>& points, char& kind, float& area)
{
    for (;;)
    {
        int startX = 0, startY = 0;
        if (!m_Working.FindFirstSet(startX, startY))
            return false;
        kind = m_Reference.Get(startX, startY) ? '+' : '-';
        points.clear();
        float signedArea = 0.0f;
        int previousX = startX - 1, previousY = startY;
        int x = startX, y = startY;
        OutlinePoint point;
        point.x = float(x);
        point.y = float(y);
        points.push_back(point);
        for (;;)
        {
            int nextX = 0, nextY = 0;
            if (!StepToNextContourPoint(m_Working, x, y, previousX, previousY, nextX, nextY))
                break;
            signedArea += (float(x) * float(nextY) - float(y) * float(nextX)) * 0.5f;
            if (nextX == startX && nextY == startY)
                break;
            previousX = x;
            previousY = y;
            x = nextX;
            y = nextY;
            point.x = float(x);
            point.y = float(y);
            points.push_back(point);
        }
        // Must precede the size test: a contour skipped as too small would otherwise be found
        // again without end.
        EraseContourRegion(points);
        if (std::fabs(signedArea) < 4.0f)
            continue;
        if ((kind == '+' && signedArea < 0.0f) || (kind == '-' && signedArea > 0.0f))
            std::reverse(points.begin(), points.end());
        area = std::fabs(signedArea);
        return true;
    }
}

void SpriteOutlineSet::EraseContourRegion(const dynamic_array<OutlinePoint>& points)
{
    const int referenceColumn = int(points[0].x);
    int previousRow = int(points[points.size() - 1].y);
    auto invertSpan = [&](int row, int a, int b)
    {
        for (int x = std::min(a, b); x < std::max(a, b); ++x)
        {
            if (m_Working.Contains(x, row))
                m_Working.Flip(x, row);
        }
    };
    // Flips each row from the reference column up to the contour, so cells left of both sides flip
    // twice and only the inside changes. For a solid 3 x 3 block starting at (0, 0), row 1 flips
    // columns 0 and 1, row 2 flips twice and cancels out, and the final loop clears the eight
    // border points.
    size_t begin = 0;
    while (begin < points.size())
    {
        const int row = int(points[begin].y);
        size_t end = begin + 1;
        while (end < points.size() && int(points[end].y) == row)
            ++end;
        int endColumn = int(points[begin].x);
        for (size_t i = begin + 1; i < end; ++i)
        {
            const int x = int(points[i].x);
            if ((x > endColumn && previousRow < row) || (x < endColumn && previousRow > row))
                endColumn = x;
        }
        invertSpan(row, referenceColumn, endColumn);
        // A one-row spike: the contour leaves the row the way it came.
        if (end < points.size() && int(points[end].y) == previousRow)
            invertSpan(row, referenceColumn, endColumn);
        previousRow = row;
        begin = end;
    }
    // The spans leave border points in either state, so they are cleared explicitly at the end.
    for (const OutlinePoint& point : points)
        m_Working.Set(int(point.x), int(point.y), false);
}
