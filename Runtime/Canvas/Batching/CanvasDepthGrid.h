#pragma once

#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>
#include <vector>

namespace UI
{
struct CanvasSortEntry;

// A coarse grid over the canvas in which each placed element is remembered with its depth, so
// that an element only compares itself with the elements of the cells it covers.
//
//   cells of size c:  x from floor(min x / c) to ceil(max x / c) - 1, likewise y
//
// An element that covers no such cell has depth 0 and is placed nowhere; the others are placed
// in, and compared within, cells of c / 4.
//
// The cells are an open-addressed table whose slots keep their lists' storage when the grid is
// emptied, so a grid reused from build to build allocates nothing once warm.
//
// Threads: one job at a time.
class CanvasDepthGrid
{
public:
    explicit CanvasDepthGrid(int32_t cellSize);

    // Empties the grid and sets the cell size of the placements that follow.
    void Reset(int32_t cellSize);
    // The entry's depth above the elements it overlaps (0 over none); the entry is then placed
    // in every cell it covers with that depth.
    int32_t PlaceEntry(const CanvasSortEntry* entries, int32_t entryIndex);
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

    // The slot of the cell, made (empty) when it is not there yet.
    Slot& CellSlot(int32_t x, int32_t y);
    Slot* FindSlot(int32_t x, int32_t y);
    void Grow();

    static constexpr int32_t kFineCellsPerCell = 4;

    int32_t m_CellSize;
    uint32_t m_Generation = 1;
    uint32_t m_UsedSlots = 0;
    std::vector<Slot> m_Slots;
};
} // namespace UI
