#include "Runtime/Canvas/Batching/CanvasDepthGrid.h"

#include "Runtime/Canvas/Batching/CanvasBatchJobs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace UI
{
namespace
{
// Positive-area overlap: every lane of B(entry) exceeds A(other); shared edges do not count. One
// vector compare, its lanes read at once where the hardware has the instruction.
bool RectsOverlap(const float4& entryB, const float* otherA)
{
    return AllLanesSet(entryB > Load4(otherA));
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

// Whether an element of no width or height covers a cell of the size: then it lies on one.
bool DegenerateCoversACellOfSize(const CanvasBounds& bounds, int32_t cellSize)
{
    int32_t firstX, lastX, firstY, lastY;
    CellRange(bounds.min.x, bounds.max.x, float(cellSize), firstX, lastX);
    CellRange(bounds.min.y, bounds.max.y, float(cellSize), firstY, lastY);
    return firstX <= lastX && firstY <= lastY;
}

constexpr int32_t kFineCellsPerCell = 4;

uint32_t CellHash(int32_t x, int32_t y)
{
    return (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) * 0x85EBCA77u);
}
} // namespace

inline void CanvasDepthGrid::Raise(
    int32_t& depth, const CanvasSortEntry* entries, const CanvasSortEntry& entry, const float4& entryB, const Placed& placed)
{
    if (RectsOverlap(entryB, &placed.rectA.x))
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

bool CanvasDenseCells::Choose(int32_t cellSize, const CanvasBounds& content, int32_t elementCount, float meanElementSize)
{
    coarseCellSize = std::max(cellSize, 1);
    const float width = content.max.x - content.min.x;
    const float height = content.max.y - content.min.y;
    constexpr float kLargest = 1.0e9f;
    if (!(width >= 0.0f && width < kLargest && height >= 0.0f && height < kLargest && std::fabs(content.min.x) < kLargest
            && std::fabs(content.min.y) < kLargest))
        return false;
    const float largest = float(coarseCellSize) / float(kFineCellsPerCell);
    // A few cells per element at most, so that emptying and walking them stays in proportion.
    const double maxCells = 4.0 * double(std::max(elementCount, 0)) + 1024.0;
    double cell = meanElementSize > 0.0f ? std::min(2.0 * double(meanElementSize), double(largest)) : double(largest);
    cell = std::max(cell, std::sqrt(double(width) * double(height) / maxCells));
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        if (!(cell <= double(largest)))
            return false;
        const double columns = std::floor(double(width) / cell) + 2.0;
        const double rows = std::floor(double(height) / cell) + 2.0;
        if (columns * rows <= maxCells)
        {
            originX = content.min.x;
            originY = content.min.y;
            inverse = float(1.0 / cell);
            this->width = int32_t(columns);
            this->height = int32_t(rows);
            return true;
        }
        cell *= std::sqrt(columns * rows / maxCells) * 1.01;
    }
    return false;
}

bool CanvasDenseCells::DegenerateCoversACell(const CanvasBounds& bounds) const
{
    return DegenerateCoversACellOfSize(bounds, coarseCellSize);
}

void CanvasDepthGrid::Reset(int32_t cellSize, const CanvasBounds& content, int32_t elementCount, float meanElementSize)
{
    Reset(cellSize);
    if (!m_Cells.Choose(m_CellSize, content, elementCount, meanElementSize))
        return;
    m_Dense = true;
    m_DenseEntryCount = std::max(elementCount, 0);
    m_DenseLaidOut = false;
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

void CanvasDepthGrid::LayOutDense(const CanvasSortEntry* entries)
{
    m_DenseLaidOut = true;
    m_DenseFresh = true;
    m_DenseCells.assign(m_Cells.CellCount(), DenseCellList {0, 0, 0, 0});
    m_DenseRanges.resize(size_t(m_DenseEntryCount));
    const CanvasDenseCells cells = m_Cells;
    for (int32_t e = 0; e < m_DenseEntryCount; ++e)
    {
        // Stored field by field: a copy of the whole would load the range back from the stores
        // that made it, and wait for them (three fifths of the lay-out).
        const DenseRange range = cells.RangeOf(entries[e].canvasBounds);
        DenseRange& kept = m_DenseRanges[size_t(e)];
        kept.firstCell = range.firstCell;
        kept.columns = range.columns;
        kept.rows = range.rows;
        DenseCellList* row = m_DenseCells.data() + range.firstCell;
        for (int32_t y = 0; y < range.rows; ++y, row += cells.width)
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
        m_DenseRanges.data(), m_DenseCells.data(), m_DenseElements.data(), size_t(m_Cells.width), m_Generation, m_DenseFresh};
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
    if (!((bounds.min.x < bounds.max.x && bounds.min.y < bounds.max.y) || DegenerateCoversACellOfSize(bounds, m_CellSize)))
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

namespace UI
{
CanvasSharedDepths::CanvasSharedDepths()
    : m_ElementCells(kMemRenderer)
    , m_RunStart(kMemRenderer)
    , m_Depth(kMemRenderer)
    , m_CellLists(kMemRenderer)
    , m_Entered(kMemRenderer)
    , m_Pairs(kMemRenderer)
{
}

bool CanvasSharedDepths::Prepare(int32_t cellSize, const CanvasBounds& content, float meanElementSize,
    const CanvasSortEntry* entries, int32_t count, const JobRange* ranges, int rangeCount)
{
    if (count <= 0 || rangeCount <= 0 || !m_Cells.Choose(cellSize, content, count, meanElementSize))
        return false;
    m_Entries = entries;
    m_RangeCount = rangeCount;
    std::copy(ranges, ranges + rangeCount, m_Ranges);
    m_ElementCells.resize_uninitialized(size_t(count));
    m_RunStart.resize_uninitialized(size_t(count));
    m_Depth.resize_uninitialized(size_t(count));
    // The counts start at 0: the ranges add to them.
    m_CellLists.resize_uninitialized(m_Cells.CellCount());
    std::memset(static_cast<void*>(m_CellLists.data()), 0, m_CellLists.size() * sizeof(Cell));
    // A few overlaps per element: UI elements mostly lie side by side, or on one panel.
    m_PairRoom = kPairsPerElement * size_t(ranges[0].count) + 256;
    m_Pairs.resize_uninitialized(m_PairRoom * size_t(rangeCount));
    return true;
}

void CanvasSharedDepths::Count(int range, CanvasSortKey* keys)
{
    const CanvasDenseCells cells = m_Cells;
    const CanvasSortEntry* const entries = m_Entries;
    Cell* const lists = m_CellLists.data();
    const int32_t first = int32_t(m_Ranges[range].start);
    const int32_t end = first + int32_t(m_Ranges[range].count);
    int32_t runStart = kInherited;
    int32_t lastBarrier = -1;
    for (int32_t i = first; i < end; ++i)
    {
        const CanvasSortEntry& entry = entries[i];
        CanvasSortKey& key = keys[i];
        key.index = i;
        if (!entry.flat || entry.nestedCanvas)
        {
            key.materialID = 0;
            key.textureID = 0;
            m_RunStart[size_t(i)] = kBarrier;
            m_ElementCells[size_t(i)] = CanvasDenseRange {0, 0, 0};
            lastBarrier = i;
            runStart = i + 1;
            continue;
        }
        key.materialID = entry.materialID;
        key.textureID = uint32_t(entry.textureID);
        m_RunStart[size_t(i)] = runStart;
        // Field by field, as in the dense lay-out: a copy of the whole waits for its own stores.
        const CanvasDenseRange covered = cells.RangeOf(entry.canvasBounds);
        CanvasDenseRange& kept = m_ElementCells[size_t(i)];
        kept.firstCell = covered.firstCell;
        kept.columns = covered.columns;
        kept.rows = covered.rows;
        Cell* row = lists + covered.firstCell;
        for (int32_t y = 0; y < covered.rows; ++y, row += cells.width)
        {
            for (int32_t x = 0; x < covered.columns; ++x)
                std::atomic_ref<int32_t>(row[x].filled).fetch_add(1, std::memory_order_relaxed);
        }
    }
    m_LastBarrier[range] = lastBarrier;
    m_PairCount[range] = 0;
    m_PairsOverflowed[range] = false;
}

void CanvasSharedDepths::Share()
{
    int32_t total = 0;
    for (Cell& cell : m_CellLists)
    {
        cell.first = total;
        total += cell.filled;
        cell.filled = 0;
    }
    m_Entered.resize_uninitialized(size_t(total));
    int32_t start = 0;
    for (int r = 0; r < m_RangeCount; ++r)
    {
        m_InheritedStart[r] = start;
        if (m_LastBarrier[r] >= 0)
            start = m_LastBarrier[r] + 1;
    }
}

void CanvasSharedDepths::Enter(int range)
{
    const size_t width = size_t(m_Cells.width);
    Cell* const lists = m_CellLists.data();
    Entered* const entered = m_Entered.data();
    const int32_t first = int32_t(m_Ranges[range].start);
    const int32_t end = first + int32_t(m_Ranges[range].count);
    for (int32_t i = first; i < end; ++i)
    {
        const CanvasDenseRange covered = m_ElementCells[size_t(i)];
        const Vector4f& rectA = m_Entries[i].rectA;
        const Entered record {{rectA.x, rectA.y, rectA.z, rectA.w}, i};
        Cell* row = lists + covered.firstCell;
        for (int32_t y = 0; y < covered.rows; ++y, row += width)
        {
            for (int32_t x = 0; x < covered.columns; ++x)
            {
                const int32_t slot = std::atomic_ref<int32_t>(row[x].filled).fetch_add(1, std::memory_order_relaxed);
                entered[row[x].first + slot] = record;
            }
        }
    }
}

void CanvasSharedDepths::Find(int range)
{
    const size_t width = size_t(m_Cells.width);
    const Cell* const lists = m_CellLists.data();
    const Entered* const entered = m_Entered.data();
    const CanvasSortEntry* const entries = m_Entries;
    Pair* const pairs = m_Pairs.data() + size_t(range) * m_PairRoom;
    const int32_t room = int32_t(m_PairRoom);
    int32_t found = 0;
    const int32_t inherited = m_InheritedStart[range];
    const int32_t first = int32_t(m_Ranges[range].start);
    const int32_t end = first + int32_t(m_Ranges[range].count);
    for (int32_t i = first; i < end; ++i)
    {
        const CanvasDenseRange covered = m_ElementCells[size_t(i)];
        if (covered.columns == 0)
            continue;
        const int32_t runStart = m_RunStart[size_t(i)] == kInherited ? inherited : m_RunStart[size_t(i)];
        const CanvasSortEntry& entry = entries[i];
        const float4 entryB = Load4(&entry.rectB.x);
        const int32_t column = covered.firstCell % int32_t(width);
        const int32_t row = covered.firstCell / int32_t(width);
        for (int32_t y = 0; y < covered.rows; ++y)
        {
            const Cell* cells = lists + covered.firstCell + size_t(y) * width;
            for (int32_t x = 0; x < covered.columns; ++x)
            {
                for (const Entered *at = entered + cells[x].first, *last = at + cells[x].filled; at != last; ++at)
                {
                    const int32_t earlier = at->entryIndex;
                    if (earlier >= i || earlier < runStart || !RectsOverlap(entryB, at->rectA))
                        continue;
                    // Once per pair, in the cell of the larger minimum, which both cover: a pair
                    // sharing many cells would otherwise fill the room many times over.
                    const int32_t other = m_ElementCells[size_t(earlier)].firstCell;
                    if (x != std::max(column, other % int32_t(width)) - column
                        || y != std::max(row, other / int32_t(width)) - row)
                        continue;
                    if (found == room)
                    {
                        m_PairsOverflowed[range] = true;
                        return;
                    }
                    pairs[found++] = Pair {i, earlier, CanShareBatch(entry, entries[earlier]) ? 0 : 1};
                }
            }
        }
    }
    m_PairCount[range] = found;
}

bool CanvasSharedDepths::TakeDepths(CanvasSortKey* keys)
{
    for (int r = 0; r < m_RangeCount; ++r)
    {
        if (m_PairsOverflowed[r])
            return false;
    }
    int32_t maxDepth = 0;
    int32_t base = 0;
    int32_t lastBarrier = -1;
    int32_t* const depths = m_Depth.data();
    for (int r = 0; r < m_RangeCount; ++r)
    {
        const Pair* pair = m_Pairs.data() + size_t(r) * m_PairRoom;
        const Pair* const pairsEnd = pair + m_PairCount[r];
        const int32_t first = int32_t(m_Ranges[r].start);
        const int32_t end = first + int32_t(m_Ranges[r].count);
        for (int32_t i = first; i < end; ++i)
        {
            if (m_RunStart[size_t(i)] == kBarrier)
            {
                keys[i].depth = ++maxDepth;
                lastBarrier = keys[i].depth;
                continue;
            }
            if (lastBarrier >= 0)
            {
                base = maxDepth = lastBarrier + 1;
                lastBarrier = -1;
            }
            int32_t depth = 0;
            for (; pair != pairsEnd && pair->entry == i; ++pair)
                depth = std::max(depth, depths[pair->earlier] + pair->raise);
            depths[i] = depth;
            keys[i].depth = base + depth;
            maxDepth = std::max(maxDepth, base + depth);
        }
    }
    return true;
}
} // namespace UI
