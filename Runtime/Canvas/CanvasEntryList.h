#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/MeshRendering/SharedMeshData.h"

#include <algorithm>
#include <cstdint>

namespace UI
{
class CanvasEntryList;
class CanvasBatchData;

// Rebuild requests of a canvas's draw-entry list: the list itself (which elements, in which
// order) and the batches made from it.
enum EntryListRebuildFlags : uint32_t
{
    EntryListRebuildBatches = 0x2,
    EntryListRebuildList = 0x4,
};

constexpr int kCanvasMaxSubMeshes = 8;

// A canvas renderer's hold on one draw entry of a list; free: null list, -1 in the numbers.
struct CanvasEntrySlot
{
    CanvasEntryList* list = nullptr;
    int32_t entryIndex = -1;
    int32_t slotIndex = -1;
    // Position in draw order across the sorting root's tree, assigned by the canvas.
    int32_t absoluteDepth = -1;

    bool IsAttached() const { return list != nullptr; }
    void Reset() { *this = CanvasEntrySlot(); }
};

// Min and max of a box; empty as +inf / -inf.
struct CanvasBounds
{
    Vector3f min {__builtin_huge_valf(), __builtin_huge_valf(), __builtin_huge_valf()};
    Vector3f max {-__builtin_huge_valf(), -__builtin_huge_valf(), -__builtin_huge_valf()};

    // Inline: the batch build grows a box by every element, twice.
    void Encapsulate(const CanvasBounds& other)
    {
        min = Vector3f(std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z));
        max = Vector3f(std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z));
    }
    // The box's eight corners through an affine matrix.
    CanvasBounds Transformed(const Matrix4x4f& matrix) const;
};

// One element's record in its canvas's entry list, the only thing batch building reads.
struct CanvasDrawEntry
{
    int32_t materialIDs[kCanvasMaxSubMeshes] = {};
    SubMesh subMeshes[kCanvasMaxSubMeshes];
    uint32_t drawCount = 0;
    int32_t textureID = 0;
    // Texel width, texel height, texture width, texture height.
    float textureInfo[4] = {};
    SharedMeshData* meshData = nullptr; // one count held
    int32_t index = 0;
    Matrix4x4f matrix = Matrix4x4f::identity;
    CanvasBounds localBounds;
    CanvasBounds canvasBounds;
    // (min x, min y, -max x, -max y) and (max x, max y, -min x, -min y) of the canvas bounds:
    // two boxes overlap when every lane of B(a) - A(b) is positive.
    Vector4f rectA {0, 0, 0, 0};
    Vector4f rectB {0, 0, 0, 0};
    Vector4f color {1, 1, 1, 1};
    float groupAlpha = 1.0f;
    Vector4f clipRect {0, 0, 0, 0}; // x, y, width, height
    bool alphaOnly = false;
    bool clipped = false;
    bool nestedCanvas = false;
    bool flat = true;
    bool cull = false;

    // Canvas bounds from the local ones, both rectangles and the flat flag.
    void UpdateCanvasBounds();
    void ReleaseMeshData();
};

// A canvas's flat list of draw entries, in collection order, with the slots of the canvas
// renderers that write them. Entries of detached slots stay until the next rebuild.
//
// Threads: main thread only; batch gather jobs read the entries, so every change first waits
// for the canvas's build in flight (the batch data given by the canvas).
class CanvasEntryList
{
public:
    CanvasEntryList();
    ~CanvasEntryList();
    CanvasEntryList(const CanvasEntryList&) = delete;
    CanvasEntryList& operator=(const CanvasEntryList&) = delete;

    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlags(uint32_t flags) const { return (m_Flags & flags) == flags; }
    void SetFlags(uint32_t flags) { m_Flags |= flags; }
    void ClearFlags(uint32_t flags) { m_Flags &= ~flags; }

    const Matrix4x4f& GetRootWorldToLocal() const { return m_RootWorldToLocal; }
    void SetRootWorldToLocal(const Matrix4x4f& matrix) { m_RootWorldToLocal = matrix; }

    void AttachSlot(CanvasEntrySlot& slot);
    void DetachSlot(CanvasEntrySlot& slot);
    CanvasDrawEntry& AppendEntry();
    // Drops the entries and frees the slots; the arrays stay for the next rebuild.
    void Clear();
    // Frees the arrays too (a canvas leaving the managers).
    void Release();

    // Waits for the build that may still read the entries (none when no batch data is set).
    void WaitForReaders() const;
    void SetBatchData(CanvasBatchData* batchData) { m_BatchData = batchData; }

    dynamic_array<CanvasEntrySlot*>& GetSlots() { return m_Slots; }
    dynamic_array<CanvasDrawEntry>& GetEntries() { return m_Entries; }
    const dynamic_array<CanvasDrawEntry>& GetEntries() const { return m_Entries; }
    int32_t GetVertexTotal() const { return m_VertexTotal; }
    int32_t GetIndexTotal() const { return m_IndexTotal; }
    void AdjustTotals(int32_t vertices, int32_t indices)
    {
        m_VertexTotal += vertices;
        m_IndexTotal += indices;
    }

private:
    void FreeSlotsAndEntries();

    Matrix4x4f m_RootWorldToLocal = Matrix4x4f::identity;
    dynamic_array<CanvasEntrySlot*> m_Slots;
    dynamic_array<CanvasDrawEntry> m_Entries;
    int32_t m_VertexTotal = 0;
    int32_t m_IndexTotal = 0;
    uint32_t m_Flags = 0;
    CanvasBatchData* m_BatchData = nullptr;
};
} // namespace UI
