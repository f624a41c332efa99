#pragma once

#include "Runtime/Canvas/CanvasEntryList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace UI
{
struct CanvasSortEntry;
struct CanvasSortKey;

// An element's dense cells: `rows` rows of `columns` from the cell `firstCell`; none when
// `columns` is 0.
struct CanvasDenseRange
{
    int32_t firstCell;
    int32_t columns;
    int32_t rows;
};

// Dense cells over content of known extent, about twice its mean element, at most a quarter of
// the coarse cell and few enough to be a handful per element.
struct CanvasDenseCells
{
    int32_t coarseCellSize = 1; // which cells an element of no width or height must cover
    float originX = 0.0f;
    float originY = 0.0f;
    float inverse = 1.0f;
    int32_t width = 0;
    int32_t height = 0;

    // Whether the content's box (every element within it), its element count and mean element
    // size allow dense cells; they are set when so.
    bool Choose(int32_t cellSize, const CanvasBounds& content, int32_t elementCount, float meanElementSize);
    size_t CellCount() const { return size_t(width) * size_t(height); }
    // Whether the element covers a coarse cell at all: one that does not is placed nowhere.
    // Inline: a rectangle of some width and height always covers a cell, and is asked of every
    // element; only the others are looked at further.
    bool CoversACell(const CanvasBounds& bounds) const
    {
        return (bounds.min.x < bounds.max.x && bounds.min.y < bounds.max.y) || DegenerateCoversACell(bounds);
    }
    bool DegenerateCoversACell(const CanvasBounds& bounds) const;
    // The cells from that of the minimum to that of the maximum: a rectangle of no width or
    // height lies in one, and the cell of the larger minimum of two overlapping elements is in
    // both ranges. Inline: once per element, in loops that keep the constants in registers.
    __attribute__((always_inline)) CanvasDenseRange RangeOf(const CanvasBounds& bounds) const
    {
        if (!CoversACell(bounds))
            return CanvasDenseRange {0, 0, 0};
        const float4 origin {originX, originY, originX, originY};
        const float4 scale {inverse, inverse, inverse, inverse};
        const float4 limit {float(width), float(height), float(width), float(height)};
        const int4 last {width - 1, height - 1, width - 1, height - 1};
        // Each bound's cell, monotonic in it so that two overlapping elements share a cell, held
        // to the array (NaN to the first).
        // Min x, y and max x, y from two loads of the box: (min x, y, z, max x) and (min z, max x, y, z).
        const float4 corners = __builtin_shufflevector(Load4(&bounds.min.x), Load4(&bounds.min.z), 0, 1, 5, 6);
        const float4 at = (corners - origin) * scale;
        const int4 nonNegative = at >= float4 {0.0f, 0.0f, 0.0f, 0.0f};
        const int4 below = at < limit;
        const float4 inside = (nonNegative & below) ? at : float4 {0.0f, 0.0f, 0.0f, 0.0f};
        int4 cell = __builtin_convertvector(inside, int4);
        cell = below ? cell : last;
        cell = nonNegative ? cell : int4 {0, 0, 0, 0};
        return CanvasDenseRange {
            cell[1] * width + cell[0], std::max(cell[0], cell[2]) - cell[0] + 1, std::max(cell[1], cell[3]) - cell[1] + 1};
    }
};

// A coarse grid over the canvas in which each placed element is remembered with its depth, so
// that an element only compares itself with the elements of the cells it covers.
//
//   cells of size c:  x from floor(min x / c) to ceil(max x / c) - 1, likewise y
//
// An element that covers no such cell has depth 0 and is placed nowhere; the others are placed
// in, and compared within, finer cells. Any two elements that overlap share a fine cell as they
// share a coarse one, so the depths do not depend on the fine cells' size.
//
// Content of known extent is held in a dense array of cells about twice its mean element, at most
// c / 4 and few enough to be a handful per element: a cell of many small elements would
// otherwise compare each new one with all of them. At the first placement after such a Reset the
// cells of all its elements are worked out and each cell is given its share of one flat array,
// in which it lists its elements in placement order: a placement reads its cells' elements one
// after another rather than link by link. Other content goes into an open-addressed table of
// cells of c / 4. Both keep their storage when the grid is emptied, so a grid reused from build
// to build allocates nothing once warm.
//
// Threads: one job at a time.
class CanvasDepthGrid
{
public:
    explicit CanvasDepthGrid(int32_t cellSize);

    // Empties the grid and sets the cell size of the placements that follow: dense cells when
    // the content's box (every placed element within it), its element count and mean element
    // size allow them, the table of cells otherwise. The placements that follow the second form
    // are of the first `elementCount` entries of one array.
    void Reset(int32_t cellSize);
    void Reset(int32_t cellSize, const CanvasBounds& content, int32_t elementCount, float meanElementSize);
    // The dense cells' size; 0 when the table is used.
    float GetDenseCellSize() const { return m_Dense ? 1.0f / m_Cells.inverse : 0.0f; }
    // The entry's depth above the elements it overlaps (0 over none); the entry is then placed
    // in every cell it covers with that depth.
    int32_t PlaceEntry(const CanvasSortEntry* entries, int32_t entryIndex);
    // The entries from `first` to `end` placed one after another as PlaceEntry places them, each
    // one's depth plus `base` written into its key; returns the greatest depth (0 over none). In
    // one call: the grid's state is looked up once per run rather than once per element.
    int32_t PlaceEntries(const CanvasSortEntry* entries, int32_t first, int32_t end, int32_t base, CanvasSortKey* keys);
    void Clear();

private:
    // Only rectangle A is compared: an earlier element is always the other one.
    struct Placed
    {
        Vector4f rectA;
        int32_t entryIndex;
        int32_t depth;
    };
    // A slot belongs to the current contents only when its generation is the grid's.
    struct Slot
    {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t generation = 0;
        std::vector<Placed> placed;
    };

    // An earlier element the entry overlaps asks for its depth: level with it when the two may
    // share a batch, one above otherwise. The entry's depth is the most any asks (0 when none);
    // the order they are met in does not matter.
    static void Raise(int32_t& depth, const CanvasSortEntry* entries, const CanvasSortEntry& entry, const float4& entryB,
        const Placed& placed);
    using DenseRange = CanvasDenseRange;
    // A dense cell's part of the flat array: its elements from `first`, `filled` of them so far,
    // of which those from `segmentFirst` on were placed since the grid was last emptied (when
    // `generation` is the grid's).
    struct DenseCellList
    {
        int32_t first;
        int32_t filled;
        int32_t segmentFirst;
        uint32_t generation;
    };
    // 32 bytes on a 32-byte boundary: an element never straddles two cache lines.
    struct alignas(32) DenseElement
    {
        Placed placed;
    };
    static_assert(sizeof(DenseElement) == 32, "rectangle, entry and depth in half a line");

    // The cells of every entry, and each cell's part of the flat array.
    void LayOutDense(const CanvasSortEntry* entries);
    // What a dense placement reads of the grid, taken once for a run of placements: none of them
    // changes it, and the stores into the cells might otherwise be its members'.
    struct DenseView
    {
        const DenseRange* ranges;
        DenseCellList* cells;
        DenseElement* elements;
        size_t stride;
        uint32_t generation;
        bool fresh; // not emptied since the lay-out
    };
    DenseView LaidOutDense(const CanvasSortEntry* entries);
    template<bool Fresh>
    static int32_t PlaceDense(const DenseView& view, const CanvasSortEntry* entries, int32_t entryIndex);

    // The slot of the cell, made (empty) when it is not there yet.
    Slot& CellSlot(int32_t x, int32_t y);
    Slot* FindSlot(int32_t x, int32_t y);
    void Grow();

    int32_t m_CellSize;
    uint32_t m_Generation = 1;
    uint32_t m_UsedSlots = 0;
    std::vector<Slot> m_Slots;

    bool m_Dense = false;
    CanvasDenseCells m_Cells;
    int32_t m_DenseEntryCount = 0;
    bool m_DenseLaidOut = false;
    bool m_DenseFresh = false;
    std::vector<DenseRange> m_DenseRanges;
    std::vector<DenseCellList> m_DenseCells;
    std::vector<DenseElement> m_DenseElements;
};
// The depths the grid's placements give a whole build's elements, worked out by several jobs at
// once over ranges of them: each element is entered in its dense cells, then each looks in its
// cells for the earlier elements of its run that it overlaps, and one thread takes the depths
// from those pairs in order. A UI has few such pairs, so the walk in order is short; a build
// with too many for the room kept is placed by the grid on one thread instead. The depths do not
// depend on the order in which a cell's elements were entered, nor on the ranges.
//
// Runs end at barriers (elements not flat, or nested canvases), as in the build's sort: a
// barrier's key takes the next depth, and the run after it starts above.
//
// Threads: Prepare, Share and TakeDepths on one thread; each phase's ranges on any threads,
// one phase at a time.
class CanvasSharedDepths
{
public:
    CanvasSharedDepths();

    // Sets the phases up for `count` entries cut into `rangeCount` ranges; false when their
    // content does not allow dense cells. The entries stay put until the depths are taken.
    bool Prepare(int32_t cellSize, const CanvasBounds& content, float meanElementSize, const CanvasSortEntry* entries,
        int32_t count, const JobRange* ranges, int rangeCount);
    // Each element's cells counted, and the keys' index, material and texture written.
    void Count(int range, CanvasSortKey* keys);
    // Each cell's part of the flat array, and where the first run of each range starts.
    void Share();
    void Enter(int range);
    // The overlapping pairs of the range's elements with earlier ones of their runs.
    void Find(int range);
    // The keys' depths; false when a range found more pairs than its room (the keys' depths are
    // then not written).
    bool TakeDepths(CanvasSortKey* keys);

private:
    struct Pair
    {
        int32_t entry;
        int32_t earlier;
        int32_t raise; // 0 when the two may share a batch, 1 otherwise
    };
    struct Cell
    {
        int32_t first;
        int32_t filled;
    };
    // Plain floats: the array is left unfilled between builds.
    struct Entered
    {
        float rectA[4];
        int32_t entryIndex;
    };
    // The run start of an element after no barrier of its range: its range's inherited one.
    static constexpr int32_t kInherited = -1;
    static constexpr int32_t kBarrier = -2;
    // Room for this many overlaps with earlier elements per element: text over a few panels.
    static constexpr size_t kPairsPerElement = 8;

    const CanvasSortEntry* m_Entries = nullptr;
    CanvasDenseCells m_Cells;
    JobRange m_Ranges[kMaxJobRanges];
    int m_RangeCount = 0;
    // Per range: its last barrier (-1 for none), the run start it inherits, its pairs.
    int32_t m_LastBarrier[kMaxJobRanges] = {};
    int32_t m_InheritedStart[kMaxJobRanges] = {};
    int32_t m_PairCount[kMaxJobRanges] = {};
    bool m_PairsOverflowed[kMaxJobRanges] = {};
    size_t m_PairRoom = 0; // per range
    dynamic_array<CanvasDenseRange> m_ElementCells;
    dynamic_array<int32_t> m_RunStart; // or kInherited, kBarrier
    dynamic_array<int32_t> m_Depth; // within its run
    dynamic_array<Cell> m_CellLists;
    dynamic_array<Entered> m_Entered;
    dynamic_array<Pair> m_Pairs;
};
} // namespace UI
