#pragma once

#include "Runtime/Canvas/CanvasEntryList.h"
#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>
#include <vector>

namespace UI
{
struct CanvasSortEntry;
struct CanvasSortKey;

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
    float GetDenseCellSize() const { return m_Dense ? 1.0f / m_DenseInverse : 0.0f; }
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
    // An entry's dense cells: `rows` rows of `columns` from the cell `firstCell`; none when
    // `columns` is 0.
    struct DenseRange
    {
        int32_t firstCell;
        int32_t columns;
        int32_t rows;
    };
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

    // Whether the entry covers a cell of the grid's size at all: an element that does not is
    // placed nowhere.
    // Inline: a rectangle of some width and height always covers a cell, and is asked of every
    // element; only the others are looked at further.
    bool CoversACell(const CanvasBounds& bounds) const
    {
        return (bounds.min.x < bounds.max.x && bounds.min.y < bounds.max.y) || DegenerateCoversACell(bounds);
    }
    bool DegenerateCoversACell(const CanvasBounds& bounds) const;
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

    static constexpr int32_t kFineCellsPerCell = 4;

    int32_t m_CellSize;
    uint32_t m_Generation = 1;
    uint32_t m_UsedSlots = 0;
    std::vector<Slot> m_Slots;

    bool m_Dense = false;
    float m_DenseOriginX = 0.0f;
    float m_DenseOriginY = 0.0f;
    float m_DenseInverse = 1.0f;
    int32_t m_DenseWidth = 0;
    int32_t m_DenseHeight = 0;
    int32_t m_DenseEntryCount = 0;
    bool m_DenseLaidOut = false;
    bool m_DenseFresh = false;
    std::vector<DenseRange> m_DenseRanges;
    std::vector<DenseCellList> m_DenseCells;
    std::vector<DenseElement> m_DenseElements;
};
} // namespace UI
