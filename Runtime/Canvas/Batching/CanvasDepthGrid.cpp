#include "Runtime/Canvas/Batching/CanvasDepthGrid.h"

#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"

#include <algorithm>
#include <cmath>

namespace UI
{
namespace
{
// Positive-area overlap: every lane of B(entry) exceeds A(other); shared edges do not count.
bool RectsOverlap(const Vector4f& entryB, const Vector4f& otherA)
{
    return entryB.x > otherA.x && entryB.y > otherA.y && entryB.z > otherA.z && entryB.w > otherA.w;
}

// Cell index range of [min, max) on one axis; empty when first > last. Values beyond the int
// range (a huge or broken element) are held to it rather than overflowing.
void CellRange(float min, float max, float cellSize, int32_t& first, int32_t& last)
{
    constexpr double kLimit = 1.0e9;
    const double lo = std::clamp(std::floor(double(min) / cellSize), -kLimit, kLimit);
    const double hi = std::clamp(std::ceil(double(max) / cellSize) - 1.0, -kLimit, kLimit);
    first = int32_t(lo);
    last = int32_t(hi);
    if (!(lo <= hi))
        last = first - 1;
}
} // namespace

CanvasDepthGrid::CanvasDepthGrid(int32_t cellSize)
    : m_CellSize(std::max(cellSize, 1))
{
}

int32_t CanvasDepthGrid::PlaceEntry(const CanvasSortEntry* entries, int32_t entryIndex)
{
    const CanvasSortEntry& entry = entries[entryIndex];
    const CanvasBounds& bounds = entry.canvasBounds;
    int32_t firstX, lastX, firstY, lastY;
    CellRange(bounds.min.x, bounds.max.x, float(m_CellSize), firstX, lastX);
    CellRange(bounds.min.y, bounds.max.y, float(m_CellSize), firstY, lastY);

    int32_t depth = 0;
    for (int32_t x = firstX; x <= lastX; ++x)
    {
        for (int32_t y = firstY; y <= lastY; ++y)
        {
            const Cell& cell = m_Cells[{x, y}];
            int32_t highest = -1;
            bool sharesWithHighest = true;
            for (const Placed& placed : cell)
            {
                if (!RectsOverlap(entry.rectB, placed.rectA))
                    continue;
                const bool shares = CanShareBatch(entry, entries[placed.entryIndex]);
                if (placed.depth > highest)
                {
                    highest = placed.depth;
                    sharesWithHighest = shares;
                }
                else if (placed.depth == highest)
                    sharesWithHighest = sharesWithHighest && shares;
            }
            if (highest >= 0)
                depth = std::max(depth, sharesWithHighest ? highest : highest + 1);
        }
    }
    for (int32_t x = firstX; x <= lastX; ++x)
    {
        for (int32_t y = firstY; y <= lastY; ++y)
            m_Cells[{x, y}].push_back(Placed {entryIndex, depth, entry.rectA, entry.rectB});
    }
    return depth;
}
} // namespace UI
