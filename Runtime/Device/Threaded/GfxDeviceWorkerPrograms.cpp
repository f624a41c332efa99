// GPU programs: creation with a result the caller waits for, the per-stage programs with their
// parameter blocks, and the compute programs held in client cells.
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Threaded/ClientComputeProgram.h"
#include "Runtime/Device/Threaded/ClientConstantBuffer.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxComputeResourceGroups.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/ThreadedRecords.h"

#include <atomic>
#include <climits>

// Runs the worker's side of GPU program and compute program commands. Each handler reads its
// arguments from the stream in the order the sender wrote them, turns client cells and ids into
// the real device's objects, and calls the device. A failed read ends the handler before the
// device is called. Ids that RunProgramCommand does not know go on to RunContextCommand, while
// RunComputeProgramCommand is the end of that chain and answers false. Large blocks may pass
// through the shared scratch buffer, which is emptied once the device has used them.
static_assert(kShaderStageCount == 6, "the set-shaders payload holds six stages");

// True means that the id was recognised, not that the command succeeded: a handler that gives up
// on a bad payload still counts as having taken it.
bool GfxDeviceWorker::RunProgramCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    switch (id)
    {
    case kGfxCmd_CreateGpuProgram:
        CreateGpuProgram(stream);
        return true;
    case kGfxCmd_SetShadersMainThread:
        SetShadersMainThread(stream);
        return true;
    default:
        return RunContextCommand(stream, id);
    }
}

void GfxDeviceWorker::CreateGpuProgram(CrossThreadRingBuffer* stream)
{
    GfxCreateGpuProgramPayload create;
    if (!ReadValue(stream, create, 8))
        return;
    // A null source is accepted when sourceSize is 0, which gives an empty program text. The two
    // output pointers are required because the results are written straight through them.
    if (create.result == nullptr || create.output == nullptr || (create.source == nullptr && create.sourceSize != 0))
    {
        Stop("Gfx command stream creates a program without its source or result");
        return;
    }
    // The device may keep reading the text after the caller has gone on.
    dynamic_array<char> source(kMemDynamicArray);
    source.assign(create.source, create.source + create.sourceSize);
    *create.result = realDevice->CreateGpuProgram(
        static_cast<int>(create.programType), source.data(), source.size(), *create.output);
    // Orders the writes to the result and output before the signal, so the caller that wakes up
    // reads finished values.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    doneSemaphore.Signal();
    stream->PublishReadPosition();
}

// After the fixed payload the stream holds, for each stage that has a program, a length and a
// parameter block padded to four bytes. Stages without a program have nothing in the stream, so
// the sender must skip exactly the same ones. The blocks must be read in stage order.
void GfxDeviceWorker::SetShadersMainThread(CrossThreadRingBuffer* stream)
{
    GfxSetShadersPayload shaders;
    if (!ReadValue(stream, shaders, 8))
        return;
    const uint8_t* blocks[kShaderStageCount] = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (shaders.programs[stage] == nullptr)
            continue;
        uint32_t length = 0;
        if (!ReadValue(stream, length))
            return;
        // Rounding up adds 3 in 32 bits. A length of 0xFFFFFFFD would wrap to 0 and the block
        // would be taken as empty, so the test comes before the sum.
        if (length > UINT32_MAX - 3)
        {
            Stop("Gfx command stream carries a parameter block larger than a stream can hold");
            return;
        }
        // The padded size is consumed to keep the next length on a four-byte boundary: a length of
        // 5 takes 8 bytes, and a length of 8 takes 8.
        blocks[stage] = static_cast<const uint8_t*>(Read(stream, (length + 3u) & ~3u, 4));
        if (blocks[stage] == nullptr)
            return;
    }
    // The static_cast below checks nothing at run time. This test is what makes it valid, so the
    // two must stay together.
    if (!realDevice->IsThreadable())
    {
        Stop("Gfx command stream sets shaders on a device that cannot take them from the worker");
        return;
    }
    static_cast<GfxThreadableDevice*>(realDevice)->SetShadersThreadable(shaders.programs, shaders.parameters, blocks);
}

// Handles the compute commands through client cells: creation stores the real program in the cell,
// and later commands fetch it from there. A cell must therefore be created before it is used, and
// not named again after its destroy command.
bool GfxDeviceWorker::RunComputeProgramCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_CreateComputeProgram:
    {
        ClientComputeProgram* cell = nullptr;
        uint64_t size = 0;
        if (!ReadValue(stream, cell, 8) || !ReadValue(stream, size, 8))
            return true;
        // Always consumed, so that the next command is read where it lies.
        const void* source = ReadLargeBlock(stream, size);
        if (source != nullptr && cell != nullptr)
            cell->realProgram = device.CreateComputeProgram(static_cast<const uint8_t*>(source), size_t(size));
        // Released only after the device call, since the source may have been gathered in scratch.
        scratch.clear_dealloc();
        return true;
    }
    case kGfxCmd_DestroyComputeProgram:
    {
        ClientComputeProgram* cell = nullptr;
        if (!ReadValue(stream, cell, 8) || cell == nullptr)
            return true;
        // The real program is reached through the cell, so the device destroys it before the cell
        // itself is deleted.
        device.DestroyComputeProgram(cell->realProgram);
        DeleteThreadedRecord(cell);
        return true;
    }
    case kGfxCmd_CreateComputeConstantBuffers:
    case kGfxCmd_DestroyComputeConstantBuffers:
        ConstantBuffersCommand(stream, id == kGfxCmd_CreateComputeConstantBuffers);
        return true;
    case kGfxCmd_PrepareComputeProgram:
    {
        const ClientComputeProgram* cell = nullptr;
        if (ReadValue(stream, cell, 8) && cell != nullptr)
            device.PrepareComputeProgram(cell->realProgram, nullptr, nullptr);
        return true;
    }
    case kGfxCmd_ResolveComputeProgramResources:
    {
        GfxResolveComputeResourcesPayload resolve;
        if (!ReadValue(stream, resolve, 8))
            return true;
        if (resolve.program != nullptr && resolve.resources != nullptr)
            device.ResolveComputeProgramResources(
                resolve.program->realProgram, *resolve.resources, resolve.update != 0);
        // The caller waits for this whatever the device could do.
        stream->PublishReadPosition();
        doneSemaphore.Signal();
        return true;
    }
    case kGfxCmd_UpdateComputeConstantBuffers:
        UpdateComputeConstantBuffers(stream);
        return true;
    case kGfxCmd_UpdateComputeResources:
        UpdateComputeResources(stream);
        return true;
    case kGfxCmd_DispatchComputeProgram:
    {
        const ClientComputeProgram* cell = nullptr;
        uint32_t groups[3] = {};
        if (!ReadValue(stream, cell, 8) || !ReadValue(stream, groups))
            return true;
        // A null cell is not skipped here: the device still gets the dispatch, with a null
        // program.
        device.DispatchComputeProgram(cell != nullptr ? cell->realProgram : nullptr, static_cast<int>(groups[0]),
            static_cast<int>(groups[1]), static_cast<int>(groups[2]));
        return true;
    }
    default:
        return false;
    }
}

// Leaves id untouched and returns false when the field cannot be read. A field of
// 0x0000000100000007 yields the id 7, because the high word is dropped.
bool GfxDeviceWorker::ReadConstantBufferID(CrossThreadRingBuffer* stream, ComputeBufferID& id)
{
    // The field is pointer-sized; a handle is the client's 4-byte id in its low word.
    uint64_t field = 0;
    if (!ReadValue(stream, field, 8))
        return false;
    id = static_cast<ComputeBufferID>(static_cast<uint32_t>(field));
    return true;
}

// Shared by creation and destruction, which have the same layout: a count followed by that many
// pointer-sized ids. All ids are read before any record is touched, so a stream that breaks off
// halfway changes nothing.
void GfxDeviceWorker::ConstantBuffersCommand(CrossThreadRingBuffer* stream, bool create)
{
    uint32_t count = 0;
    if (!ReadValue(stream, count))
        return;
    // The arrays below have a fixed size, so the count has to be checked before the first id is
    // stored. A count equal to the limit is still accepted.
    if (count > static_cast<uint32_t>(kGfxMaxComputeEntries))
    {
        Stop("Gfx command stream names more constant buffers than the worker allows");
        return;
    }
    ComputeBufferID ids[kGfxMaxComputeEntries] = {};
    for (uint32_t index = 0; index < count; ++index)
        if (!ReadConstantBufferID(stream, ids[index]))
            return;
    ConstantBufferHandle handles[kGfxMaxComputeEntries] = {};
    if (create)
    {
        ClientConstantBuffer* records[kGfxMaxComputeEntries] = {};
        uint32_t sizes[kGfxMaxComputeEntries] = {};
        for (uint32_t index = 0; index < count; ++index)
        {
            records[index] = constantBuffers.Find(ids[index]);
            // An id without a record keeps its place with size 0, so sizes and handles stay
            // aligned with the ids. The handle the device returns for that place is not stored.
            sizes[index] = records[index] != nullptr ? records[index]->size : 0;
        }
        realDevice->CreateComputeConstantBuffers(static_cast<int>(count), sizes, handles);
        for (uint32_t index = 0; index < count; ++index)
            if (records[index] != nullptr)
                records[index]->realHandle = handles[index];
    }
    else
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            // Remove takes the record out of the table before it is deleted, so the table keeps no
            // pointer to freed memory. A missing record leaves the default handle at its index.
            ClientConstantBuffer* record = constantBuffers.Remove(ids[index]);
            if (record == nullptr)
                continue;
            handles[index] = record->realHandle;
            DeleteThreadedRecord(record);
        }
        // The handles were copied out of the records, so the device can still use them although
        // the records are gone.
        realDevice->DestroyComputeConstantBuffers(static_cast<int>(count), handles);
    }
    stream->PublishReadPosition();
}

// Reads a count and a dirty mask, then an id, size, offset and bind point per buffer, and finally
// one data block for all of them. The mask is handed to the device as it came.
void GfxDeviceWorker::UpdateComputeConstantBuffers(CrossThreadRingBuffer* stream)
{
    uint32_t count = 0, dirtyMask = 0;
    if (!ReadValue(stream, count) || !ReadValue(stream, dirtyMask))
        return;
    if (count > static_cast<uint32_t>(kGfxMaxComputeEntries))
    {
        Stop("Gfx command stream names more constant buffers than the worker allows");
        return;
    }
    ConstantBufferHandle handles[kGfxMaxComputeEntries] = {};
    uint32_t sizes[kGfxMaxComputeEntries] = {};
    uint32_t offsets[kGfxMaxComputeEntries] = {};
    int32_t bindPoints[kGfxMaxComputeEntries] = {};
    for (uint32_t index = 0; index < count; ++index)
    {
        ComputeBufferID id = 0;
        if (!ReadConstantBufferID(stream, id) || !ReadValue(stream, sizes[index]) || !ReadValue(stream, offsets[index])
            || !ReadValue(stream, bindPoints[index]))
            return;
        // The entry's other fields have already been read, so an unknown id costs only its handle,
        // which stays at the default, and the following entries keep their positions.
        if (const ClientConstantBuffer* record = constantBuffers.Find(id))
            handles[index] = record->realHandle;
    }
    uint64_t size = 0;
    if (!ReadValue(stream, size, 8))
        return;
    // Always a large block, consumed whatever the device makes of it.
    const void* data = ReadLargeBlock(stream, size);
    // Tested after the block has been consumed, because the worker may be stopping by then. With
    // size 0 the device still gets the handles, offsets and bind points, but null data.
    if (!quit)
        realDevice->UpdateComputeConstantBuffers(static_cast<int>(count), handles, dirtyMask,
            size != 0 ? static_cast<const uint8_t*>(data) : nullptr, sizes, offsets, bindPoints);
    scratch.clear_dealloc();
    stream->PublishReadPosition();
}

// The groups come one after another, each as a count and its entries; an empty group is just a
// count of 0. The device is called only when all groups have been read, so it does not see a
// partial set.
void GfxDeviceWorker::UpdateComputeResources(CrossThreadRingBuffer* stream)
{
    ComputeResourceBindings bindings;
    GfxComputeResourceGroups groups;
    for (int group = 0; group < kGfxComputeResourceGroupCount; ++group)
    {
        uint32_t count = 0;
        if (!ReadValue(stream, count))
            return;
        if (count > static_cast<uint32_t>(kGfxMaxComputeEntries))
        {
            Stop("Gfx command stream names more compute resources than the worker allows");
            return;
        }
        groups.counts[group] = count;
        // The group decides the entry's shape. With three words and a wide value, two entries
        // would be read as three words, wide, three words, wide. The sender must use the same
        // tables.
        const uint32_t words = kGfxComputeResourceWords[group];
        for (uint32_t entry = 0; entry < count; ++entry)
        {
            GfxComputeResourceEntry& values = groups.entries[group][entry];
            for (uint32_t word = 0; word < words; ++word)
                if (!ReadValue(stream, values.words[word]))
                    return;
            if (kGfxComputeResourceHasWide[group] && !ReadValue(stream, values.wide))
                return;
        }
    }
    groups.ToBindings(bindings);
    realDevice->UpdateComputeResources(bindings);
    stream->PublishReadPosition();
}
