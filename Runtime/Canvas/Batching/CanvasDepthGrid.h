#pragma once

#include "Runtime/CoreServices/Math/Vector4f.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace UI
{
struct CanvasSortEntry;

// A coarse grid over the canvas in which each placed element is remembered with its depth, so
// that an element only compares itself with the elements of the cells it covers. Lives for one
// sort job.
//
//   cells of size c:  x from floor(min x / c) to ceil(max x / c) - 1, likewise y
//
// Threads: one job.
class CanvasDepthGrid
{
public:
    explicit CanvasDepthGrid(int32_t cellSize);

    // The entry's depth above the elements it overlaps (0 over none); the entry is then placed
    // in every cell it covers with that depth.
    int32_t PlaceEntry(const CanvasSortEntry* entries, int32_t entryIndex);
    void Clear() { m_Cells.clear(); }

private:
    struct Placed
    {
        int32_t entryIndex;
        int32_t depth;
        Vector4f rectA;
        Vector4f rectB;
    };
    using Cell = std::vector<Placed>;

    int32_t m_CellSize;
    std::map<std::pair<int32_t, int32_t>, Cell> m_Cells;
};
} // namespace UI
