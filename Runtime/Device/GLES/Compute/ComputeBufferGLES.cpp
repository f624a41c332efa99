/*
 * Binds compute buffers, their counters and random-write images, and keeps the write serials from
 * which memory barriers are derived. Binding mostly just marks barriers pending, so
 * FlushPendingBarriers has to run between these binds and the dispatch or draw. Counters of
 * different buffers share one GL buffer: BindCounter copies a counter into the slot the shader
 * expects and first saves the value of the buffer that held the slot. The storage comes from the
 * buffer manager and goes back to it in DestroyComputeResourcesGLES.
 */
#include "Runtime/Device/GLES/Compute/ComputeBufferGLES.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include <algorithm>

namespace
{
constexpr int kAtomicCounterUsageGLES = 10;
constexpr int kAtomicBufferBytes = ComputeResourcesGLES::kAtomicSlots * 4;

// The buffer may be a recycled one with old contents, so all 256 slots are zeroed before first
// use.
DataBufferGLES& EnsureAtomicCounters(ComputeResourcesGLES& compute)
{
    if (compute.atomicCounters == nullptr)
    {
        compute.atomicCounters = GetBufferManager().AcquireBuffer(kAtomicBufferBytes, kAtomicCounterUsageGLES, false);
        static const uint32_t kZeros[ComputeResourcesGLES::kAtomicSlots] = {};
        compute.atomicCounters->Upload(0, kAtomicBufferBytes, kZeros);
    }
    return *compute.atomicCounters;
}

// Moves the buffer's counter into the shared slot at `counterOffset` and binds the shared buffer.
void BindCounter(GLInterfaceGLES& gl, DeviceStateGLES& state, ComputeResourcesGLES& compute, ComputeBufferGLES& buffer,
    int counterBinding, int counterOffset, bool resetCounter)
{
    // Offsets are in bytes with four per counter: offset 12 is slot 3. The caller has already
    // ruled out negative offsets.
    const int slot = counterOffset / 4;
    const int bindings
        = std::min(GetGraphicsCaps().gl.maxAtomicCounterBufferBindings, GLInterfaceGLES::kAtomicCounterSlots);
    if (slot >= ComputeResourcesGLES::kAtomicSlots || counterBinding >= bindings)
        return;
    buffer.counterBinding = counterBinding;
    buffer.counterOffset = counterOffset;
    DataBufferGLES& shared = EnsureAtomicCounters(compute);
    MemoryBarrierStateGLES& barriers = state.barriers;
    ComputeBufferGLES* occupant = compute.atomicSlots[slot];
    // Has to come before the copy into the slot below, which overwrites the value saved here.
    if (occupant != nullptr && occupant != &buffer)
    {
        // The slot's owner takes its live value back into its own counter buffer.
        IssueBarrierIfStale(gl, barriers, kBarrierAtomicCounter, occupant->counterWriteSerial);
        occupant->counter->CopyFrom(shared, slot * 4, 0, 4);
        occupant->atomicSlot = -1;
        compute.atomicSlots[slot] = nullptr;
    }
    if (compute.atomicSlots[slot] != &buffer)
    {
        // Issued at once instead of marked pending, because the copy follows right here and not
        // after the next flush.
        IssueBarrierIfStale(gl, barriers, kBarrierAtomicCounter, buffer.counterWriteSerial);
        // The live value is in the old slot if the buffer has one, else in its own counter buffer.
        // Moving from slot 2 to slot 5 copies bytes 8-11 to bytes 20-23.
        if (buffer.atomicSlot >= 0)
            shared.CopyFrom(shared, buffer.atomicSlot * 4, slot * 4, 4);
        else
            shared.CopyFrom(*buffer.counter, 0, slot * 4, 4);
    }
    else
    {
        // The counter is already in place and nothing is copied, so the barrier can wait for the
        // flush.
        MarkBarrierIfStale(barriers, kBarrierAtomicCounter, buffer.counterWriteSerial);
    }
    if (resetCounter)
    {
        // Both places are cleared, so the counter's own buffer does not keep a value from before
        // the reset.
        const uint32_t zero = 0;
        buffer.counter->Upload(0, 4, &zero);
        shared.Upload(slot * 4, 4, &zero);
    }
    buffer.counterWriteSerial = barriers.currentSerial;
    // Keeps the two directions in step: a buffer's atomicSlot names the one slot that points back
    // to it. A stale entry would later be evicted as an occupant and overwrite the counter's own
    // buffer.
    if (buffer.atomicSlot >= 0 && buffer.atomicSlot != slot)
        compute.atomicSlots[buffer.atomicSlot] = nullptr;
    compute.atomicSlots[slot] = &buffer;
    buffer.atomicSlot = slot;
    gl.BindAtomicCounterBufferBase(counterBinding, shared.GetName());
}
} // namespace

void BindComputeBufferGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, ComputeResourcesGLES& compute,
    ComputeBufferID id, uint32_t storageBinding, int counterBinding, int counterOffset, bool resetCounter,
    bool recordUse, bool written)
{
    ComputeBufferGLES* buffer = id != 0 ? compute.Find(id) : nullptr;
    if (buffer == nullptr)
        return;
    const int storageSlots
        = std::min(GetGraphicsCaps().gl.maxStorageBufferBindings, GLInterfaceGLES::kStorageBufferSlots);
    // A binding out of range skips just the storage bind; the barrier and counter work below still
    // runs.
    if (storageBinding != kNoStorageBindingGLES && storageBinding < uint32_t(storageSlots))
    {
        gl.BindStorageBufferBase(int(storageBinding), buffer->data->GetName());
        if (recordUse)
            buffer->data->RecordUse();
    }
    MemoryBarrierStateGLES& barriers = state.barriers;
    // Compares against the previous write, so it must precede the new lastWriteSerial below.
    MarkBarrierIfStale(barriers, kBarrierShaderStorage, buffer->lastWriteSerial);
    if ((buffer->flags & kComputeBufferIndirectArguments) != 0)
        MarkBarrierIfStale(barriers, kBarrierCommand, buffer->lastWriteSerial);
    if (written)
    {
        // The write happens in the coming dispatch, after the flush that stamps its barriers with
        // the current serial. One more keeps it newer: with serial 7 the flush records 7 and the
        // write carries 8, so the next use marks a barrier again.
        buffer->lastWriteSerial = barriers.currentSerial + 1;
        buffer->data->MarkUpdated();
    }
    if (counterBinding >= 0 && counterOffset >= 0 && buffer->counter != nullptr)
        BindCounter(gl, state, compute, *buffer, counterBinding, counterOffset, resetCounter);
}

void BindImageTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int unit)
{
    TextureRecordGLES* record = FindTextureRecordGLES(textureID);
    // Unknown textures, records without a render texture format and negative units are ignored
    // silently; an unsupported format below logs a warning.
    if (record == nullptr || record->renderTextureFormat < 0 || unit < 0)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int format = record->renderTextureFormat;
    if (format >= GraphicsCaps::kRenderTextureFormatSlots || !caps.supportsRandomWriteFormat[format])
    {
        RADIR_LOG_WARNING("Bad render texture format for random writes: Not supported as GL image unit format.");
        return;
    }
    MarkBarrierIfStale(state.barriers, kBarrierShaderImageAccess, record->lastWriteSerial);
    // The image is bound for reading and writing, so each bind counts as a write.
    record->lastWriteSerial = state.barriers.currentSerial + 1;
    const uint32_t row = gl.tables.FormatRowForRenderTexture(format, false);
    // Level 0 is bound as layered, which gives the shader all layers of an array, cube or 3D
    // texture.
    gl.gl.glBindImageTexture(
        GLuint(unit), record->name, 0, GL_TRUE, 0, GL_READ_WRITE, gl.tables.FormatDesc(row).internalFormat);
}

// Goes through the buffers' manager, so it must run while that still exists. The containers and
// pointers are reset, so a second call finds nothing to release.
void DestroyComputeResourcesGLES(ComputeResourcesGLES& compute)
{
    for (auto& [id, buffer] : compute.buffers)
    {
        buffer->data->Release();
        if (buffer->counter != nullptr)
            buffer->counter->Release();
        buffer->~ComputeBufferGLES();
        FreeLabeled(buffer, kMemGfxDevice);
    }
    compute.buffers.clear();
    for (auto& [id, buffer] : compute.constantBuffers)
        buffer->Release();
    compute.constantBuffers.clear();
    if (compute.atomicCounters != nullptr)
        compute.atomicCounters->Release();
    compute.atomicCounters = nullptr;
    // The slots point at the buffers freed above.
    std::fill(std::begin(compute.atomicSlots), std::end(compute.atomicSlots), nullptr);
}
