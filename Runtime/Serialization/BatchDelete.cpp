/*
 * Deletes objects in batches: BeginDeleteBatch picks the slots, the caller fills them, and
 * CommitDeleteBatch detaches the objects and passes them on. While gBatchDelete is set the slots
 * lie in the ring itself, so BatchDeleteThreadLoop reads the pointers where the main thread wrote
 * them. Otherwise they lie in gLocalSlots and the commit deletes the objects itself. A batch must
 * be committed before the next one begins, since gLocalSlots is shared by all of them.
 */
#include "Runtime/Serialization/BatchDelete.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Object.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace
{
struct BatchDeleteThread
{
    Thread thread;
    CrossThreadRingBuffer ring;
};

BatchDeleteThread* gBatchDelete = nullptr;
std::atomic<DeleteBatchDoneCallback> gBatchDoneCallback {nullptr};

// Where a batch collects its objects while no deletion thread runs. Main thread only.
Object* gLocalSlots[kMaxDeleteBatchSize];

// Writer and reader must pass the same alignment, or they disagree on where the pointers start:
// after a 4-byte count at offset 0, both skip to offset 8.
constexpr uint32_t kPointerAlignment = 8;

void* BatchDeleteThreadLoop(void*)
{
    CrossThreadRingBuffer& ring = gBatchDelete->ring;
    for (;;)
    {
        int32_t count = 0;
        if (!ring.ReadValue(count) || count <= 0)
            return nullptr;
        Object* const* objects = static_cast<Object* const*>(
            ring.ReserveRead(uint32_t(count) * uint32_t(sizeof(Object*)), kPointerAlignment));
        if (objects == nullptr)
            return nullptr;
        int32_t deleted = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            if (objects[i] == nullptr)
                continue;
            Object::DeleteAfterCleanup(objects[i]);
            ++deleted;
        }
        // Published only after the last delete: the pointers are read in place, and the producer
        // may overwrite them once their space is given back.
        ring.PublishReadPosition();
        if (DeleteBatchDoneCallback callback = gBatchDoneCallback.load(std::memory_order_acquire))
            callback(count, deleted);
    }
}

// Under the map's lock the objects leave every lookup; what remains is memory only.
void DetachBatch(const DeleteBatch& batch)
{
    Object::LockInstanceIDMap();
    for (int32_t i = 0; i < batch.length; ++i)
    {
        if (batch.objects[i] != nullptr)
            Object::CleanupBeforeDelete(batch.objects[i]);
    }
    Object::UnlockInstanceIDMap();
    // The count in the ring is the capacity, so the reader visits unused slots too. With capacity
    // 256 and length 10, slots 10 to 255 would otherwise hold stale bytes taken for pointers.
    std::fill(batch.objects + batch.length, batch.objects + batch.capacity, nullptr);
}
} // namespace

void StartBatchDeleteThread()
{
    if (gBatchDelete != nullptr)
        return;
    void* memory = MallocLabeled(
        sizeof(BatchDeleteThread), alignof(BatchDeleteThread), kMemGarbageCollector, 0, __FILE__, __LINE__);
    // Set before the thread runs, because the loop fetches its ring through this pointer.
    gBatchDelete = new (memory) BatchDeleteThread();
    gBatchDelete->ring.Create(CrossThreadRingBuffer::kModeThreaded, kBatchDeleteRingSize);
    gBatchDelete->thread.SetName("BatchDeleteObjects");
    gBatchDelete->thread.SetPriority(kBelowNormalPriority);
    if (!gBatchDelete->thread.Run(&BatchDeleteThreadLoop, nullptr, 0, -1))
    {
        // Without the thread every batch is deleted on the main thread.
        gBatchDelete->~BatchDeleteThread();
        FreeLabeled(gBatchDelete, kMemGarbageCollector);
        gBatchDelete = nullptr;
    }
}

void StopBatchDeleteThread()
{
    if (gBatchDelete == nullptr)
        return;
    // The zero queues behind the batches already committed, so the thread deletes those first and
    // then leaves. The ring can go only after the wait, as the thread reads from it until then.
    gBatchDelete->ring.WriteValue(int32_t(0));
    gBatchDelete->ring.PublishWritePosition();
    gBatchDelete->thread.WaitForExit(true);
    gBatchDelete->ring.Destroy();
    gBatchDelete->~BatchDeleteThread();
    FreeLabeled(gBatchDelete, kMemGarbageCollector);
    gBatchDelete = nullptr;
}

bool IsBatchDeleteThreadRunning()
{
    return gBatchDelete != nullptr;
}

void BeginDeleteBatch(DeleteBatch& batch, int32_t count)
{
    batch.capacity = std::clamp(count, 1, kMaxDeleteBatchSize);
    batch.length = 0;
    if (gBatchDelete == nullptr)
    {
        batch.objects = gLocalSlots;
        return;
    }
    CrossThreadRingBuffer& ring = gBatchDelete->ring;
    // Written before the number of used slots is known, hence the capacity and not the length.
    ring.WriteValue(batch.capacity);
    batch.objects = static_cast<Object**>(
        ring.ReserveWrite(uint32_t(batch.capacity) * uint32_t(sizeof(Object*)), kPointerAlignment));
}

void CommitDeleteBatch(DeleteBatch& batch)
{
    DetachBatch(batch);
    // Decided by where the batch began, not by whether a thread runs now: a batch begun in
    // gLocalSlots is deleted here even if the thread has started since.
    if (batch.objects == gLocalSlots)
    {
        int32_t deleted = 0;
        for (int32_t i = 0; i < batch.length; ++i)
        {
            if (gLocalSlots[i] == nullptr)
                continue;
            Object::DeleteAfterCleanup(gLocalSlots[i]);
            ++deleted;
        }
        if (DeleteBatchDoneCallback callback = gBatchDoneCallback.load(std::memory_order_acquire))
            callback(batch.capacity, deleted);
    }
    else
        gBatchDelete->ring.PublishWritePosition();
    batch.objects = nullptr;
    batch.length = 0;
    batch.capacity = 0;
}

void AppendToDeleteBatch(DeleteBatch& batch, Object* object)
{
    // The 257th object appended to a batch of 256 commits it and opens a new one. The last, partly
    // filled batch is left for the caller to commit.
    if (batch.length == batch.capacity)
    {
        CommitDeleteBatch(batch);
        BeginDeleteBatch(batch, kMaxDeleteBatchSize);
    }
    batch.objects[batch.length++] = object;
}

void DeleteObjectsByInstanceID(const InstanceID* instanceIDs, int32_t count)
{
    // 600 ids go out as batches of 256, 256 and 88; a count of zero or less does nothing.
    while (count > 0)
    {
        DeleteBatch batch;
        BeginDeleteBatch(batch, count);
        const int32_t taken = batch.capacity;
        // The whole batch is looked up before any of it is detached, so an id may occur only once
        // in a batch.
        for (int32_t i = 0; i < taken; ++i)
            batch.objects[i] = Object::IDToPointer(instanceIDs[i]);
        batch.length = taken;
        CommitDeleteBatch(batch);
        instanceIDs += taken;
        count -= taken;
    }
}

void SetDeleteBatchDoneCallback(DeleteBatchDoneCallback callback)
{
    gBatchDoneCallback.store(callback, std::memory_order_release);
}
