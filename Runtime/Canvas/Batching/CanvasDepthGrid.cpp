#include "Runtime/Canvas/Batching/CanvasDepthGrid.h"

#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"

#include <algorithm>
#include <cmath>

namespace UI
{
namespace
{
// Positive-area overlap: every lane of B(entry) exceeds A(other); shared edges do not count.
// Without short-circuits: the four compares are one vector compare, and a full cell scans
// without a branch per lane.
bool RectsOverlap(const Vector4f& entryB, const Vector4f& otherA)
{
    return (entryB.x > otherA.x) & (entryB.y > otherA.y) & (entryB.z > otherA.z) & (entryB.w > otherA.w);
}

// floor and ceil of a value within the int64 range, without a library call per element.
double FloorOf(double v)
{
    const double t = double(int64_t(v));
    return t > v ? t - 1.0 : t;
}
double CeilOf(double v)
{
    const double t = double(int64_t(v));
    return t < v ? t + 1.0 : t;
}

// Cell index range of [min, max) on one axis; empty when first > last. Values beyond the int
// range (a huge or broken element) are held to it rather than overflowing; NaN gives none.
void CellRange(float min, float max, float cellSize, int32_t& first, int32_t& last)
{
    constexpr double kLimit = 1.0e9;
    const double a = double(min) / cellSize;
    const double b = double(max) / cellSize;
    if (a != a || b != b)
    {
        first = 0;
        last = -1;
        return;
    }
    // Held before rounding, a little past the limit on the upper side, so that the results
    // are those of rounding first.
    const double lo = FloorOf(std::clamp(a, -kLimit, kLimit));
    const double hi = std::clamp(CeilOf(std::clamp(b, -kLimit - 2.0, kLimit + 2.0)) - 1.0, -kLimit, kLimit);
    first = int32_t(lo);
    last = int32_t(hi);
    if (!(lo <= hi))
        last = first - 1;
}

uint32_t CellHash(int32_t x, int32_t y)
{
    return (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) * 0x85EBCA77u);
}
} // namespace

inline void CanvasDepthGrid::CellDepth::Add(const CanvasSortEntry* entries, const CanvasSortEntry& entry, const Placed& placed)
{
    if (!RectsOverlap(entry.rectB, placed.rectA))
        return;
    const bool shares = CanShareBatch(entry, entries[placed.entryIndex]);
    if (placed.depth > highest)
    {
        highest = placed.depth;
        sharesWithHighest = shares;
    }
    else if (placed.depth == highest)
        sharesWithHighest = sharesWithHighest && shares;
}

inline void CanvasDepthGrid::CellDepth::RaiseTo(int32_t& depth) const
{
    if (highest >= 0)
        depth = std::max(depth, sharesWithHighest ? highest : highest + 1);
}

CanvasDepthGrid::CanvasDepthGrid(int32_t cellSize)
    : m_CellSize(std::max(cellSize, 1))
{
}

void CanvasDepthGrid::Reset(int32_t cellSize)
{
    m_CellSize = std::max(cellSize, 1);
    m_Dense = false;
    Clear();
}

void CanvasDepthGrid::Reset(int32_t cellSize, const CanvasBounds& content, int32_t elementCount, float meanElementSize)
{
    Reset(cellSize);
    const float width = content.max.x - content.min.x;
    const float height = content.max.y - content.min.y;
    constexpr float kLargest = 1.0e9f;
    if (!(width >= 0.0f && width < kLargest && height >= 0.0f && height < kLargest && std::fabs(content.min.x) < kLargest
            && std::fabs(content.min.y) < kLargest))
        return;
    const float largest = float(m_CellSize) / float(kFineCellsPerCell);
    // A few cells per element at most, so that emptying and walking them stays in proportion.
    const double maxCells = 4.0 * double(std::max(elementCount, 0)) + 1024.0;
    double cell = meanElementSize > 0.0f ? std::min(2.0 * double(meanElementSize), double(largest)) : double(largest);
    cell = std::max(cell, std::sqrt(double(width) * double(height) / maxCells));
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        if (!(cell <= double(largest)))
            return;
        const double columns = std::floor(double(width) / cell) + 2.0;
        const double rows = std::floor(double(height) / cell) + 2.0;
        if (columns * rows <= maxCells)
        {
            m_Dense = true;
            m_DenseOriginX = content.min.x;
            m_DenseOriginY = content.min.y;
            m_DenseInverse = float(1.0 / cell);
            m_DenseWidth = int32_t(columns);
            m_DenseHeight = int32_t(rows);
            if (m_DenseHeads.size() < size_t(columns * rows))
                m_DenseHeads.resize(size_t(columns * rows));
            return;
        }
        cell *= std::sqrt(columns * rows / maxCells) * 1.01;
    }
}

void CanvasDepthGrid::Clear()
{
    m_UsedSlots = 0;
    m_DenseNodes.clear();
    // A wrapped generation could match cells of long ago: those are wiped instead.
    if (++m_Generation == 0)
    {
        for (Slot& slot : m_Slots)
            slot.generation = 0;
        for (DenseHead& head : m_DenseHeads)
            head.generation = 0;
        m_Generation = 1;
    }
}

// Monotonic in the value, so that two overlapping elements share a cell; held to the array.
int32_t CanvasDepthGrid::DenseCell(float value, float origin, int32_t cells) const
{
    const float at = (value - origin) * m_DenseInverse;
    if (!(at >= 0.0f))
        return 0;
    if (!(at < float(cells)))
        return cells - 1;
    return int32_t(at);
}

// The cells from that of the minimum to that of the maximum: a rectangle of no width or height
// lies in one, and the cell of the larger minimum of two overlapping elements is in both ranges.
// Each cell is searched and then given the entry, in one walk: its depth, known only at the end,
// is written into its nodes after, which lie together at the end of the pool.
int32_t CanvasDepthGrid::PlaceDense(const CanvasSortEntry* entries, int32_t entryIndex)
{
    const CanvasSortEntry& entry = entries[entryIndex];
    const CanvasBounds& bounds = entry.canvasBounds;
    const int32_t firstX = DenseCell(bounds.min.x, m_DenseOriginX, m_DenseWidth);
    const int32_t lastX = std::max(firstX, DenseCell(bounds.max.x, m_DenseOriginX, m_DenseWidth));
    const int32_t firstY = DenseCell(bounds.min.y, m_DenseOriginY, m_DenseHeight);
    const int32_t lastY = std::max(firstY, DenseCell(bounds.max.y, m_DenseOriginY, m_DenseHeight));
    const size_t firstNode = m_DenseNodes.size();
    int32_t depth = 0;
    for (int32_t y = firstY; y <= lastY; ++y)
    {
        DenseHead* row = m_DenseHeads.data() + size_t(y) * size_t(m_DenseWidth);
        for (int32_t x = firstX; x <= lastX; ++x)
        {
            DenseHead& head = row[x];
            int32_t next = -1;
            if (head.generation == m_Generation)
            {
                CellDepth cell;
                for (int32_t n = head.node; n >= 0; n = m_DenseNodes[size_t(n)].next)
                    cell.Add(entries, entry, m_DenseNodes[size_t(n)].placed);
                cell.RaiseTo(depth);
                next = head.node;
            }
            head.generation = m_Generation;
            head.node = int32_t(m_DenseNodes.size());
            m_DenseNodes.push_back(DenseNode {Placed {entry.rectA, entryIndex, 0}, next});
        }
    }
    for (size_t n = firstNode; n < m_DenseNodes.size(); ++n)
        m_DenseNodes[n].placed.depth = depth;
    return depth;
}

CanvasDepthGrid::Slot* CanvasDepthGrid::FindSlot(int32_t x, int32_t y)
{
    if (m_Slots.empty())
        return nullptr;
    const uint32_t mask = uint32_t(m_Slots.size()) - 1;
    for (uint32_t i = CellHash(x, y) & mask;; i = (i + 1) & mask)
    {
        Slot& slot = m_Slots[i];
        if (slot.generation != m_Generation)
            return nullptr;
        if (slot.x == x && slot.y == y)
            return &slot;
    }
}

void CanvasDepthGrid::Grow()
{
    std::vector<Slot> old;
    old.swap(m_Slots);
    m_Slots.resize(std::max<size_t>(old.size() * 2, 64));
    m_UsedSlots = 0;
    for (Slot& slot : old)
    {
        if (slot.generation == m_Generation)
            CellSlot(slot.x, slot.y).placed.swap(slot.placed);
    }
}

CanvasDepthGrid::Slot& CanvasDepthGrid::CellSlot(int32_t x, int32_t y)
{
    // At most half full, so that a probe ends soon at a free slot.
    if ((m_UsedSlots + 1) * 2 > m_Slots.size())
        Grow();
    const uint32_t mask = uint32_t(m_Slots.size()) - 1;
    for (uint32_t i = CellHash(x, y) & mask;; i = (i + 1) & mask)
    {
        Slot& slot = m_Slots[i];
        if (slot.generation != m_Generation)
        {
            slot.x = x;
            slot.y = y;
            slot.generation = m_Generation;
            slot.placed.clear();
            ++m_UsedSlots;
            return slot;
        }
        if (slot.x == x && slot.y == y)
            return slot;
    }
}

int32_t CanvasDepthGrid::PlaceEntry(const CanvasSortEntry* entries, int32_t entryIndex)
{
    const CanvasSortEntry& entry = entries[entryIndex];
    const CanvasBounds& bounds = entry.canvasBounds;
    int32_t firstX, lastX, firstY, lastY;
    // A rectangle of some width and height always covers a cell; only the others are looked at.
    if (!(bounds.min.x < bounds.max.x && bounds.min.y < bounds.max.y))
    {
        CellRange(bounds.min.x, bounds.max.x, float(m_CellSize), firstX, lastX);
        CellRange(bounds.min.y, bounds.max.y, float(m_CellSize), firstY, lastY);
        if (firstX > lastX || firstY > lastY)
            return 0;
    }
    if (m_Dense)
        return PlaceDense(entries, entryIndex);
    // The search runs on cells a quarter of the size: a cell of many small elements would
    // otherwise compare each new one with all of them. Any two elements that overlap share a
    // fine cell as they share a coarse one, so the depths are the same. A rectangle of no width
    // or height that covers a coarse cell is given the fine cell it lies on (on a fine border,
    // the one above it), which every rectangle it overlaps also covers.
    const float fine = float(m_CellSize) / float(kFineCellsPerCell);
    CellRange(bounds.min.x, bounds.max.x, fine, firstX, lastX);
    CellRange(bounds.min.y, bounds.max.y, fine, firstY, lastY);
    lastX = std::max(firstX, lastX);
    lastY = std::max(firstY, lastY);

    int32_t depth = 0;
    for (int32_t x = firstX; x <= lastX; ++x)
    {
        for (int32_t y = firstY; y <= lastY; ++y)
        {
            const Slot* slot = FindSlot(x, y);
            if (slot == nullptr)
                continue;
            CellDepth cell;
            for (const Placed& placed : slot->placed)
                cell.Add(entries, entry, placed);
            cell.RaiseTo(depth);
        }
    }
    for (int32_t x = firstX; x <= lastX; ++x)
    {
        for (int32_t y = firstY; y <= lastY; ++y)
            CellSlot(x, y).placed.push_back(Placed {entry.rectA, entryIndex, depth});
    }
    return depth;
}
} // namespace UI
