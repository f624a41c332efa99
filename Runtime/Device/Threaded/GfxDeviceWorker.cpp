/*
 * Reads graphics commands from a ring buffer and runs them against the real device, on a thread of
 * its own when Startup is asked for one. The loop takes an id from currentStream and offers it to
 * groups of handlers until one accepts it. Display lists redirect currentStream to a reader over
 * their bytes, and ending a list restores the outer stream. Malformed input ends in Stop, which
 * sets quit so that later reads fail and the loops unwind. The device context has one owner at a
 * time: Startup releases it, the thread takes it and gives it back, and the destructor picks it up
 * after the join.
 */
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/ThreadedDisplayList.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

namespace
{
// Shared by all workers in the process. Relaxed access is enough because the value serves
// diagnostics and orders no other data.
std::atomic<int> lastCommandId {0};

// Secondary streams handed out for reading and those the worker has given back.
struct StreamRegistry
{
    // Guards both vectors, so a stream moves from one to the other as a single step.
    Mutex mutex;
    std::vector<CrossThreadRingBuffer*> inUse;
    std::vector<CrossThreadRingBuffer*> returned;
};
StreamRegistry& Registry()
{
    static StreamRegistry registry;
    return registry;
}
} // namespace

// Must happen before the worker reads the command that returns the stream. ReturnStream ignores
// streams it does not find in inUse, and such a stream would not be handed out for reuse.
void RegisterGfxWorkerStream(CrossThreadRingBuffer* stream)
{
    Mutex::ScopedLock lock(Registry().mutex);
    Registry().inUse.push_back(stream);
}

// Removes the streams that were returned first and keeps the rest in order. With 5 waiting and a
// capacity of 3, the first 3 are copied out and 2 remain. The capacity must not be negative, and
// `out` must have room for that many pointers.
int TakeReturnedGfxWorkerStreams(CrossThreadRingBuffer** out, int capacity)
{
    StreamRegistry& registry = Registry();
    Mutex::ScopedLock lock(registry.mutex);
    const int count = std::min<int>(capacity, static_cast<int>(registry.returned.size()));
    std::copy_n(registry.returned.begin(), count, out);
    registry.returned.erase(registry.returned.begin(), registry.returned.begin() + count);
    return count;
}

int GfxDeviceWorker::GetLastCommandId()
{
    return lastCommandId.load(std::memory_order_relaxed);
}

void GfxDeviceWorker::SetLastCommandId(int id)
{
    lastCommandId.store(id, std::memory_order_relaxed);
}

GfxDeviceWorker::GfxDeviceWorker(int maxDepthValue, CrossThreadRingBuffer* live)
    : scratch(kMemDynamicArray)
    , currentStream(live)
    , liveStream(live)
    , maxDepth(std::max(maxDepthValue, 0))
{
    statsSnapshot.Reset();
    // At least one slot is allocated even when maxDepth is 0, which avoids a zero-sized request.
    // The depth checks keep that slot unused.
    listReaders = static_cast<CrossThreadRingBuffer**>(MallocLabeled(
        sizeof(CrossThreadRingBuffer*) * std::max(maxDepth, 1), 16, kMemGfxThread, 0, __FILE__, __LINE__));
    listStack = static_cast<ThreadedDisplayList**>(
        MallocLabeled(sizeof(ThreadedDisplayList*) * std::max(maxDepth, 1), 16, kMemGfxThread, 0, __FILE__, __LINE__));
    for (int level = 0; level < maxDepth; ++level)
    {
        // A reader is built for each nesting level up front, so entering a list needs no new
        // reader. Placement new on labeled memory means the destructor has to be called by hand
        // before the memory is freed.
        void* memory = MallocLabeled(sizeof(CrossThreadRingBuffer), 64, kMemGfxThread, 0, __FILE__, __LINE__);
        listReaders[level] = new (memory) CrossThreadRingBuffer();
        listStack[level] = nullptr;
    }
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (thread != nullptr)
    {
        // The join comes first because the thread uses the device, the readers and the list stack,
        // all of which are torn down below.
        thread->WaitForExit(true);
        delete thread;
        thread = nullptr;
        // The device's objects go with the context its thread gave back.
        if (realDevice != nullptr)
            realDevice->MakeContextCurrent();
    }
    if (realDevice != nullptr)
    {
        // The destroying thread takes over the role of device thread before the device goes away.
        SetRealGfxDeviceThread();
        // Only its own device: another worker's, still running, may be the global one by now.
        if (GetRealGfxDeviceNoCheck() == realDevice)
            DestroyRealGfxDevice();
        realDevice = nullptr;
    }
    // Lists a stopped worker never finished keep their references until now.
    for (int level = 0; level < depth; ++level)
        if (listStack[level] != nullptr)
            listStack[level]->Release(kMemGfxDevice);
    for (int level = 0; level < maxDepth; ++level)
    {
        listReaders[level]->~CrossThreadRingBuffer();
        FreeLabeled(listReaders[level], kMemGfxThread);
    }
    FreeLabeled(listReaders, kMemGfxThread);
    FreeLabeled(listStack, kMemGfxThread);
}

void GfxDeviceWorker::OnUnhandledCommand(int lastId, int id, CrossThreadRingBuffer*)
{
    char message[96];
    snprintf(message, sizeof(message), "Gfx command not handled: %d (Last command: %d)", id, lastId);
    RADIR_LOG_ERROR(message);
}

// Returns null and leaves the worker without a device if creation fails. Without a thread, the
// context stays current on the caller, which then has to run the commands itself.
GfxDevice* GfxDeviceWorker::Startup(int renderer, bool startThread, bool passThrough)
{
    GfxDevice* device = CreateRealGfxDevice(renderer, passThrough);
    if (device == nullptr)
        return nullptr;
    AdoptRealDevice(device);
    if (!startThread)
        return device;
    thread = new Thread();
    thread->SetName("RadirGfxDeviceWorker");
    // A context can be current on one thread at a time, so it is released before the new thread
    // tries to take it. The device was adopted earlier because ThreadEntry dereferences realDevice
    // at once.
    device->ReleaseContext();
    thread->Run(&GfxDeviceWorker::ThreadEntry, this, 0, GetThreadProcessor());
    thread->SetPriority(static_cast<ThreadPriority>(GetThreadPriority()));
    return device;
}

void GfxDeviceWorker::AdoptRealDevice(GfxDevice* device)
{
    realDevice = device;
    SetRealGfxDevice(device);
}

void* GfxDeviceWorker::ThreadEntry(void* userData)
{
    GfxDeviceWorker* worker = static_cast<GfxDeviceWorker*>(userData);
    worker->realDevice->MakeContextCurrent();
    SetRealGfxDeviceThread();
    // The check guards the downcast, which is valid for threadable devices alone.
    if (worker->realDevice->IsThreadable())
        static_cast<GfxThreadableDevice*>(worker->realDevice)->ThreadableNoOpHook();
    worker->Run();
    // The thread ends here: the context must not stay bound to it, or no other thread (the one
    // that destroys the device, a later device) could take it.
    worker->realDevice->ReleaseContext();
    return nullptr;
}

void GfxDeviceWorker::Run()
{
    // currentStream is read again for every command, since the previous one may have entered or
    // left a display list.
    while (!quit)
        RunCommand(currentStream);
}

void GfxDeviceWorker::Stop(const char* message)
{
    // The first error alone is logged. The failed reads that follow from it stay silent.
    if (quit)
        return;
    RADIR_LOG_ERROR(message);
    quit = true;
}

const void* GfxDeviceWorker::Read(CrossThreadRingBuffer* stream, uint32_t size, uint32_t alignment)
{
    if (quit)
        return nullptr;
    const void* at = stream->ReserveRead(size, alignment);
    if (at == nullptr)
        Stop("Gfx command stream ends inside a command");
    return at;
}

const char* GfxDeviceWorker::ReadText(CrossThreadRingBuffer* stream, uint32_t sizeWithZero)
{
    // A size of 0 would make the check of the last byte index before the text, and a size above
    // UINT32_MAX - 3 would wrap when rounded up.
    if (sizeWithZero == 0 || sizeWithZero > UINT32_MAX - 3u)
    {
        Stop("Gfx command stream holds a name without its terminating zero");
        return nullptr;
    }
    // Names are padded to 4 bytes. A size of 5 reads 8 bytes and expects the zero at index 4.
    const char* text = static_cast<const char*>(Read(stream, (sizeWithZero + 3u) & ~3u, 4));
    if (text != nullptr && text[sizeWithZero - 1] != '\0')
    {
        Stop("Gfx command stream holds a name without its terminating zero");
        return nullptr;
    }
    return text;
}

const void* GfxDeviceWorker::ReadLargeBlock(CrossThreadRingBuffer* stream, uint64_t size)
{
    if (size > UINT32_MAX - 3u)
    {
        Stop("Gfx command stream holds a data block beyond 4 GiB");
        return nullptr;
    }
    const uint32_t bytes = static_cast<uint32_t>(size);
    // Only the live ring passes a block larger than itself; on a finished stream the size must
    // fit in what is left, or it would steer the scratch allocation.
    if (stream->GetMode() != CrossThreadRingBuffer::kModeThreaded
        && bytes > stream->GetBufferSize() - stream->GetReadPosition())
    {
        Stop("Gfx command stream holds a data block larger than what is left of it");
        return nullptr;
    }
    // The returned pointer refers to scratch, which the next large block overwrites or
    // reallocates. Callers must finish with the data before reading another one.
    scratch.resize_uninitialized(bytes);
    if (quit || !stream->ReadLargeBlock(scratch.data(), bytes, 4, kGfxLargeBlockChunkSize))
    {
        Stop("Gfx command stream holds a broken large data block");
        return nullptr;
    }
    return scratch.data();
}

bool GfxDeviceWorker::ReadLargeBlockInto(CrossThreadRingBuffer* stream, void* destination, uint32_t size)
{
    // With nowhere to put the data, the block is still read into scratch, so that the stream ends
    // up at the next command.
    if (destination == nullptr)
        return ReadLargeBlock(stream, size) != nullptr;
    // With a buffer of 1000 bytes and a read position of 900, a size of 200 exceeds the remaining
    // 100 and stops the worker before anything is written to the destination.
    if (stream->GetMode() != CrossThreadRingBuffer::kModeThreaded
        && size > stream->GetBufferSize() - stream->GetReadPosition())
    {
        Stop("Gfx command stream holds a data block larger than what is left of it");
        return false;
    }
    if (quit || !stream->ReadLargeBlock(destination, size, 4, kGfxLargeBlockChunkSize))
    {
        Stop("Gfx command stream holds a broken large data block");
        return false;
    }
    return true;
}

const void* GfxDeviceWorker::ReadData(CrossThreadRingBuffer* stream, uint64_t size, bool byReference)
{
    // The stream holds just a pointer here, so the sender must keep the memory alive until the
    // command has used it.
    if (byReference)
    {
        const void* data = nullptr;
        if (!ReadValue(stream, data, 8))
            return nullptr;
        stream->PublishReadPosition();
        return data;
    }
    if (size > UINT32_MAX - 3u)
    {
        Stop("Gfx command stream holds a data block beyond 4 GiB");
        return nullptr;
    }
    const uint32_t bytes = static_cast<uint32_t>(size);
    // A block larger than half the ring is gathered in chunks. With a ring of 1024 KiB, 600 KiB
    // goes through scratch while exactly 512 KiB is read in place. Inside a display list the bytes
    // are already in memory, so they are read in place at any size.
    if (bytes > stream->GetBufferSize() / 2 && depth == 0)
    {
        return ReadLargeBlock(stream, bytes);
    }
    // Gives back the space already consumed, so the writer has room for a block of up to half the
    // ring.
    stream->PublishReadPosition();
    return Read(stream, (bytes + 3u) & ~3u, 4);
}

void GfxDeviceWorker::WaitOnCPUFence(uint32_t fence)
{
    // The signed difference keeps the order right when the counter wraps. With fence 1 and a
    // passed count of 0xFFFFFFFF it is 2, so the caller waits; with fence 2 and a count of 5 it is
    // -3, so it returns. The loop checks again after each wake-up, as the signal may belong to
    // another fence.
    while (static_cast<int32_t>(fence - static_cast<uint32_t>(passedFenceCount.load(std::memory_order_acquire))) > 0)
        fenceSemaphore.Wait();
}

void GfxDeviceWorker::CopyStatsSnapshot(GfxDeviceStats& destination)
{
    Mutex::ScopedLock lock(statsMutex);
    destination.CopyFrom(statsSnapshot);
}

void GfxDeviceWorker::RunCommand(CrossThreadRingBuffer* stream)
{
    uint32_t id = 0;
    if (!ReadValue(stream, id))
        return;
    // The range check comes first, and the chain ends at the first group that accepts the id. A
    // handler must consume its whole payload, or the next id would be read from the middle of it.
    const bool handled = id >= kGfxCommandFirst && id <= kGfxCommandLast
        && (RunPlainCommand(stream, id) || RunStateCommand(stream, id) || RunResourceCommand(stream, id)
            || RunFlowCommand(stream, id) || RunUploadCommand(stream, id) || RunRenderStateCommand(stream, id)
            || RunTargetCommand(stream, id));
    if (!handled)
    {
        OnUnhandledCommand(GetLastCommandId(), static_cast<int>(id), stream);
        // The payload's length is unknown: whatever follows cannot be read as commands.
        quit = true;
    }
    // Stored after the command has run, so an unhandled command is reported together with the id
    // before it.
    SetLastCommandId(static_cast<int>(id));
}

// Takes over one reference to the list, which EndDisplayList drops. Callers must have checked
// depth against maxDepth. The reader is set up afresh on each entry, so a list can be run again
// from its start.
void GfxDeviceWorker::EnterDisplayList(ThreadedDisplayList* list)
{
    listStack[depth] = list;
    listReaders[depth]->CreateOverExternalMemory(list->GetData(), list->GetSize());
    currentStream = listReaders[depth];
    ++depth;
}

// Does not run the list itself: it switches currentStream and returns, and the caller's loop goes
// on with the list's commands.
void GfxDeviceWorker::CallDisplayList(CrossThreadRingBuffer* stream)
{
    ThreadedDisplayList* list = nullptr;
    if (!ReadValue(stream, list, 8))
        return;
    if (list == nullptr)
    {
        Stop("Gfx command stream calls a null display list");
        return;
    }
    // The call's values come first, one item per kind with patches, and go into the list's bytes.
    for (int kind = 0; kind < kValuePatchKindCount; ++kind)
    {
        const uint32_t count = uint32_t(list->GetPatches().lists[kind].size());
        if (count == 0)
            continue;
        // Computed in 64 bits because the product can exceed 32: 0x40000000 values of 4 bytes
        // would wrap to 0 and pass the size check.
        const uint64_t bytes = uint64_t(count) * ThreadedDisplayList::PatchValueSize(kind);
        const void* values = bytes <= UINT32_MAX ? Read(stream, uint32_t(bytes), 4) : nullptr;
        if (values == nullptr || !list->ApplyPatchValues(kind, static_cast<const uint8_t*>(values), count))
        {
            list->Release(kMemGfxDevice);
            Stop("Gfx command stream patches a display list outside its bytes");
            return;
        }
    }
    if (depth >= maxDepth)
    {
        // The sender's reference is ours to drop; the list never runs.
        list->Release(kMemGfxDevice);
        Stop("Gfx display lists nest deeper than the worker allows");
        return;
    }
    EnterDisplayList(list);
}

void GfxDeviceWorker::EndDisplayList()
{
    if (depth == 0)
    {
        Stop("Gfx command stream ends a display list outside any list");
        return;
    }
    // Leaving level 2 makes listReaders[0] current again, and leaving level 1 returns to the live
    // stream. Release may free the bytes the finished reader points at, so nothing may be read
    // from it afterwards.
    --depth;
    listStack[depth]->Release(kMemGfxDevice);
    listStack[depth] = nullptr;
    currentStream = depth > 0 ? listReaders[depth - 1] : liveStream;
}

// Unlike CallDisplayList, runs the list to its end before returning, so a handler can use it in
// the middle of a command. A null list is ignored.
void GfxDeviceWorker::ExecuteDisplayList(ThreadedDisplayList* list)
{
    if (list == nullptr || quit)
        return;
    if (depth >= maxDepth)
    {
        Stop("Gfx display lists nest deeper than the worker allows");
        return;
    }
    // Balances the Release in EndDisplayList, so the caller keeps its own reference.
    list->AddRef();
    const int outer = depth;
    EnterDisplayList(list);
    // Called at depth 1, the list runs at depth 2 and the loop ends when depth is back to 1. Lists
    // called from within go deeper and finish inside the same loop. After a stop, the destructor
    // releases whatever is still stacked.
    while (depth > outer && !quit)
        RunCommand(currentStream);
}

void GfxDeviceWorker::ReturnStream(CrossThreadRingBuffer* stream)
{
    CrossThreadRingBuffer* returned = nullptr;
    if (!ReadValue(stream, returned, 8))
        return;
    if (!Thread::CurrentThreadIsMainThread())
    {
        StreamRegistry& registry = Registry();
        Mutex::ScopedLock lock(registry.mutex);
        // The pointer is merely compared with registered streams. One that is unknown or was
        // already returned is not added, so TakeReturnedGfxWorkerStreams cannot hand it out twice
        // for one registration.
        const auto found = std::find(registry.inUse.begin(), registry.inUse.end(), returned);
        if (found != registry.inUse.end())
        {
            registry.inUse.erase(found);
            registry.returned.push_back(returned);
        }
    }
    currentStream = liveStream;
}
