#include "Runtime/Canvas/Batching/CanvasDepthGrid.h"

#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace UI
{
namespace
{
// Positive-area overlap: every lane of B(entry) exceeds A(other); shared edges do not count. One
// vector compare, its lanes read at once where the hardware has the instruction.
bool RectsOverlap(const float4& entryB, const Vector4f& otherA)
{
    return AllLanesSet(entryB > Load4(&otherA.x));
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

inline void CanvasDepthGrid::Raise(
    int32_t& depth, const CanvasSortEntry* entries, const CanvasSortEntry& entry, const float4& entryB, const Placed& placed)
{
    if (RectsOverlap(entryB, placed.rectA))
        depth = std::max(depth, CanShareBatch(entry, entries[placed.entryIndex]) ? placed.depth : placed.depth + 1);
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
            m_DenseEntryCount = std::max(elementCount, 0);
            m_DenseLaidOut = false;
            return;
        }
        cell *= std::sqrt(columns * rows / maxCells) * 1.01;
    }
}

void CanvasDepthGrid::Clear()
{
    m_UsedSlots = 0;
    m_DenseFresh = false;
    // A wrapped generation could match cells of long ago: those are wiped instead.
    if (++m_Generation == 0)
    {
        for (Slot& slot : m_Slots)
            slot.generation = 0;
        for (DenseCellList& cell : m_DenseCells)
            cell.generation = 0;
        m_Generation = 1;
    }
}

// The cells from that of the minimum to that of the maximum: a rectangle of no width or height
// lies in one, and the cell of the larger minimum of two overlapping elements is in both ranges.
void CanvasDepthGrid::LayOutDense(const CanvasSortEntry* entries)
{
    m_DenseLaidOut = true;
    m_DenseFresh = true;
    const size_t cellCount = size_t(m_DenseWidth) * size_t(m_DenseHeight);
    m_DenseCells.assign(cellCount, DenseCellList {0, 0, 0, 0});
    m_DenseRanges.resize(size_t(m_DenseEntryCount));
    const float4 origin {m_DenseOriginX, m_DenseOriginY, m_DenseOriginX, m_DenseOriginY};
    const float4 inverse {m_DenseInverse, m_DenseInverse, m_DenseInverse, m_DenseInverse};
    const float4 limit {float(m_DenseWidth), float(m_DenseHeight), float(m_DenseWidth), float(m_DenseHeight)};
    const int4 last {m_DenseWidth - 1, m_DenseHeight - 1, m_DenseWidth - 1, m_DenseHeight - 1};
    for (int32_t e = 0; e < m_DenseEntryCount; ++e)
    {
        const CanvasBounds& bounds = entries[e].canvasBounds;
        DenseRange& range = m_DenseRanges[size_t(e)];
        if (!CoversACell(bounds))
        {
            range = DenseRange {0, 0, 0};
            continue;
        }
        // Each bound's cell, monotonic in it so that two overlapping elements share a cell, held
        // to the array (NaN to the first).
        // Min x, y and max x, y from two loads of the box: (min x, y, z, max x) and (min z, max x, y, z).
        const float4 corners = __builtin_shufflevector(Load4(&bounds.min.x), Load4(&bounds.min.z), 0, 1, 5, 6);
        const float4 at = (corners - origin) * inverse;
        const int4 nonNegative = at >= float4 {0.0f, 0.0f, 0.0f, 0.0f};
        const int4 below = at < limit;
        const float4 inside = (nonNegative & below) ? at : float4 {0.0f, 0.0f, 0.0f, 0.0f};
        int4 cell = __builtin_convertvector(inside, int4);
        cell = below ? cell : last;
        cell = nonNegative ? cell : int4 {0, 0, 0, 0};
        range.firstCell = cell[1] * m_DenseWidth + cell[0];
        range.columns = std::max(cell[0], cell[2]) - cell[0] + 1;
        range.rows = std::max(cell[1], cell[3]) - cell[1] + 1;
        DenseCellList* row = m_DenseCells.data() + range.firstCell;
        for (int32_t y = 0; y < range.rows; ++y, row += m_DenseWidth)
        {
            for (int32_t x = 0; x < range.columns; ++x)
                ++row[x].filled;
        }
    }
    int32_t total = 0;
    for (DenseCellList& cell : m_DenseCells)
    {
        cell.first = total;
        total += cell.filled;
        cell.filled = 0;
    }
    if (m_DenseElements.size() < size_t(total))
        m_DenseElements.resize(size_t(total));
}

// Cell by cell, the elements placed in it since the grid was emptied are searched and the entry
// is then appended to it, with depth 0; the depth the search gives is written into its records
// after, when it is not 0. The entry is not in a cell before that cell's search, so it never meets
// itself. Until the grid is first emptied after the lay-out, all of a cell's elements are current:
// its generation is neither asked nor kept, and stays the lay-out's 0, never the grid's, so that
// the first search after the grid is emptied takes what the cell holds as past.
CanvasDepthGrid::DenseView CanvasDepthGrid::LaidOutDense(const CanvasSortEntry* entries)
{
    if (!m_DenseLaidOut)
        LayOutDense(entries);
    return DenseView {
        m_DenseRanges.data(), m_DenseCells.data(), m_DenseElements.data(), size_t(m_DenseWidth), m_Generation, m_DenseFresh};
}

// Inline: once per element, in the loops of both placements.
template<bool Fresh>
__attribute__((always_inline)) inline int32_t CanvasDepthGrid::PlaceDense(
    const DenseView& view, const CanvasSortEntry* entries, int32_t entryIndex)
{
    const DenseRange range = view.ranges[size_t(entryIndex)];
    if (range.columns == 0)
        return 0;
    const CanvasSortEntry& entry = entries[entryIndex];
    const float4 entryB = Load4(&entry.rectB.x);
    const uint32_t generation = view.generation;
    DenseElement* const elements = view.elements;
    const size_t stride = view.stride;
    DenseCellList* const firstRow = view.cells + range.firstCell;
    DenseCellList* const rowsEnd = firstRow + size_t(range.rows) * stride;
    const Placed placed {entry.rectA, entryIndex, 0};
    int32_t depth = 0;
    for (DenseCellList* row = firstRow; row != rowsEnd; row += stride)
    {
        for (DenseCellList *cell = row, *end = row + range.columns; cell != end; ++cell)
        {
            DenseElement* list = elements + cell->first;
            if (Fresh)
            {
                for (const DenseElement *at = list, *last = list + cell->filled; at != last; ++at)
                    Raise(depth, entries, entry, entryB, at->placed);
            }
            else if (cell->generation != generation)
            {
                cell->generation = generation;
                cell->segmentFirst = cell->filled;
            }
            else
            {
                for (const DenseElement *at = list + cell->segmentFirst, *last = list + cell->filled; at != last; ++at)
                    Raise(depth, entries, entry, entryB, at->placed);
            }
            list[cell->filled++].placed = placed;
        }
    }
    if (depth != 0)
    {
        for (DenseCellList* row = firstRow; row != rowsEnd; row += stride)
        {
            for (DenseCellList *cell = row, *end = row + range.columns; cell != end; ++cell)
                elements[cell->first + cell->filled - 1].placed.depth = depth;
        }
    }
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

bool CanvasDepthGrid::DegenerateCoversACell(const CanvasBounds& bounds) const
{
    int32_t firstX, lastX, firstY, lastY;
    CellRange(bounds.min.x, bounds.max.x, float(m_CellSize), firstX, lastX);
    CellRange(bounds.min.y, bounds.max.y, float(m_CellSize), firstY, lastY);
    return firstX <= lastX && firstY <= lastY;
}

int32_t CanvasDepthGrid::PlaceEntry(const CanvasSortEntry* entries, int32_t entryIndex)
{
    // The dense cells hold what covers no cell as placed nowhere.
    if (m_Dense)
    {
        const DenseView view = LaidOutDense(entries);
        return view.fresh ? PlaceDense<true>(view, entries, entryIndex) : PlaceDense<false>(view, entries, entryIndex);
    }
    const CanvasSortEntry& entry = entries[entryIndex];
    const CanvasBounds& bounds = entry.canvasBounds;
    if (!CoversACell(bounds))
        return 0;
    int32_t firstX, lastX, firstY, lastY;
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

    const float4 entryB = Load4(&entry.rectB.x);
    int32_t depth = 0;
    for (int32_t x = firstX; x <= lastX; ++x)
    {
        for (int32_t y = firstY; y <= lastY; ++y)
        {
            if (const Slot* slot = FindSlot(x, y))
            {
                for (const Placed& placed : slot->placed)
                    Raise(depth, entries, entry, entryB, placed);
            }
        }
    }
    for (int32_t x = firstX; x <= lastX; ++x)
    {
        for (int32_t y = firstY; y <= lastY; ++y)
            CellSlot(x, y).placed.push_back(Placed {entry.rectA, entryIndex, depth});
    }
    return depth;
}

int32_t CanvasDepthGrid::PlaceEntries(
    const CanvasSortEntry* entries, int32_t first, int32_t end, int32_t base, CanvasSortKey* keys)
{
    int32_t greatest = 0;
    if (m_Dense)
    {
        const DenseView view = LaidOutDense(entries);
        auto placeAll = [&](auto fresh)
        {
            for (int32_t i = first; i < end; ++i)
            {
                const int32_t depth = PlaceDense<decltype(fresh)::value>(view, entries, i);
                keys[i].depth = base + depth;
                greatest = std::max(greatest, depth);
            }
        };
        if (view.fresh)
            placeAll(std::true_type());
        else
            placeAll(std::false_type());
        return greatest;
    }
    for (int32_t i = first; i < end; ++i)
    {
        const int32_t depth = PlaceEntry(entries, i);
        keys[i].depth = base + depth;
        greatest = std::max(greatest, depth);
    }
    return greatest;
}
} // namespace UI
