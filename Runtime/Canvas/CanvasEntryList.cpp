/*
 * Keeps the draw entries of a canvas and the slots that point into them by index. Attaching a slot
 * appends an entry and records both positions; detaching empties those positions without moving
 * the others, then flags a rebuild. Changes to the arrays first wait for the batch data, whose
 * build may still be reading the entries. Entries hold mesh data that is released explicitly
 * before they are dropped.
 */
#include "Runtime/Canvas/CanvasEntryList.h"

#include "Runtime/Canvas/Batching/CanvasBatchData.h"

#include <algorithm>
#include <cmath>

namespace UI
{
CanvasBounds CanvasBounds::Transformed(const Matrix4x4f& matrix) const
{
    CanvasBounds result;
    // Written as a negated test so that NaN bounds, like inverted ones, count as empty and yield
    // the default box.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z))
        return result;
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each bit of the corner number picks max or min on one axis: corner 5 (binary 101) is
        // max.x, min.y, max.z.
        const Vector3f p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        const Vector3f q = matrix.MultiplyPoint3(p);
        result.min = Vector3f(std::min(result.min.x, q.x), std::min(result.min.y, q.y), std::min(result.min.z, q.z));
        result.max = Vector3f(std::max(result.max.x, q.x), std::max(result.max.y, q.y), std::max(result.max.z, q.z));
    }
    return result;
}

void CanvasDrawEntry::UpdateCanvasBounds()
{
    canvasBounds = localBounds.Transformed(matrix);
    const CanvasBounds& b = canvasBounds;
    // With the maxima negated, two rectangles overlap when one's rectA is <= the other's rectB in
    // all four components. For x ranges 0..10 and 5..15: 0 <= 15 and -10 <= -5.
    rectA = Vector4f(b.min.x, b.min.y, -b.max.x, -b.max.y);
    rectB = Vector4f(b.max.x, b.max.y, -b.min.x, -b.min.y);
    flat = std::fabs(b.min.z) <= 0.001f && std::fabs(b.max.z) <= 0.001f;
}

void CanvasDrawEntry::ReleaseMeshData()
{
    if (meshData != nullptr)
        meshData->Release(kMemVertexData);
    meshData = nullptr;
}

CanvasEntryList::CanvasEntryList()
    : m_Slots(kMemRenderer)
    , m_Entries(kMemRenderer)
{
}

CanvasEntryList::~CanvasEntryList()
{
    FreeSlotsAndEntries();
}

void CanvasEntryList::WaitForReaders() const
{
    if (m_BatchData != nullptr)
        m_BatchData->Sync();
}

// The returned reference lasts only until the next append, which may move the array.
CanvasDrawEntry& CanvasEntryList::AppendEntry()
{
    WaitForReaders();
    return m_Entries.emplace_back();
}

void CanvasEntryList::AttachSlot(CanvasEntrySlot& slot)
{
    WaitForReaders();
    slot.list = this;
    // Both indices are taken before the appends, so they name the new elements. They can differ,
    // as AppendEntry also adds entries without a slot.
    slot.entryIndex = int32_t(m_Entries.size());
    slot.slotIndex = int32_t(m_Slots.size());
    AppendEntry();
    m_Slots.push_back(&slot);
    SetFlags(EntryListRebuildList | EntryListRebuildBatches);
}

void CanvasEntryList::DetachSlot(CanvasEntrySlot& slot)
{
    if (slot.list == this)
    {
        WaitForReaders();
        if (slot.entryIndex >= 0 && size_t(slot.entryIndex) < m_Entries.size())
            m_Entries[size_t(slot.entryIndex)].ReleaseMeshData();
        // Nulled, not erased, so the indices stored in the other slots stay valid.
        if (slot.slotIndex >= 0 && size_t(slot.slotIndex) < m_Slots.size())
            m_Slots[size_t(slot.slotIndex)] = nullptr;
        slot.Reset();
    }
    SetFlags(EntryListRebuildList | EntryListRebuildBatches);
}

void CanvasEntryList::FreeSlotsAndEntries()
{
    WaitForReaders();
    for (CanvasEntrySlot* slot : m_Slots)
    {
        // Detached places are null, and a slot now owned by another list must keep its state.
        if (slot != nullptr && slot->list == this)
            slot->Reset();
    }
    for (CanvasDrawEntry& entry : m_Entries)
        entry.ReleaseMeshData();
    m_VertexTotal = 0;
    m_IndexTotal = 0;
}

void CanvasEntryList::Clear()
{
    FreeSlotsAndEntries();
    m_Slots.clear();
    m_Entries.clear();
}

// Unlike Clear, this also gives up the arrays' storage.
void CanvasEntryList::Release()
{
    FreeSlotsAndEntries();
    m_Slots.clear_dealloc();
    m_Entries.clear_dealloc();
}
} // namespace UI
