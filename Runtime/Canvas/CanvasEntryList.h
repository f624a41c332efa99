#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <cstdint>

namespace UI
{
// Rebuild requests of a canvas's draw-entry list: the list itself (which elements, in which
// order) and the batches made from it.
enum EntryListRebuildFlags : uint32_t
{
    EntryListRebuildList = 1u << 0,
    EntryListRebuildBatches = 1u << 1,
};

// A canvas's flat list of draw entries. Here it keeps what the canvas's life cycle sets: the
// rebuild requests and the matrix from world space into the root canvas's space. Main thread.
class CanvasEntryList
{
public:
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlags(uint32_t flags) const { return (m_Flags & flags) == flags; }
    void SetFlags(uint32_t flags) { m_Flags |= flags; }
    void ClearFlags(uint32_t flags) { m_Flags &= ~flags; }

    const Matrix4x4f& GetRootWorldToLocal() const { return m_RootWorldToLocal; }
    void SetRootWorldToLocal(const Matrix4x4f& matrix) { m_RootWorldToLocal = matrix; }

    // Drops the entries; the arrays stay for the next rebuild.
    void Clear() { }
    // Frees the arrays too (a canvas leaving the managers).
    void Release() { }

private:
    uint32_t m_Flags = 0;
    Matrix4x4f m_RootWorldToLocal = Matrix4x4f::identity;
};
} // namespace UI
