#pragma once

#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class Object;

// Destroying many objects at once is split in two. On the main thread every object is detached
// from the engine under the instance-id map's lock (destroy event, map entry, class clean-up);
// its destructor and the release of its memory then run on the "BatchDeleteObjects" thread,
// which the main thread feeds through a single-producer, single-consumer byte ring:
//
//   [count (int32) | pad to 8 | count object pointers] [count | pad | pointers] ... [0]
//
// A count of 0 ends the thread; a null pointer is a slot without an object. The main thread only
// ever waits for ring space, never for destructors. Without a running thread (before start-up,
// after shut-down) a committed batch is deleted on the spot.
//
// Threads: one producer (the main thread) begins, fills and commits batches; the deletion thread
// takes no lock. Destructors must not touch the instance-id map or other main-thread state.

// A batch being filled: slots 0 to capacity - 1 are reserved in the ring (or in the main
// thread's own slots when no thread runs); the first `length` of them are in use.
struct DeleteBatch
{
    int32_t capacity;
    int32_t length;
    Object** objects;
};

inline constexpr int32_t kMaxDeleteBatchSize = 256;
inline constexpr uint32_t kBatchDeleteRingSize = 0x100000;

void StartBatchDeleteThread();
// Every batch committed before the call is destroyed and freed when it returns.
void StopBatchDeleteThread();
bool IsBatchDeleteThreadRunning();

// Reserves min(count, 256) slots; count is at least 1.
void BeginDeleteBatch(DeleteBatch& batch, int32_t count);
// Detaches the first `length` objects from the engine and hands the batch over; the remaining
// slots become empty ones.
void CommitDeleteBatch(DeleteBatch& batch);
// Appends one object, committing the full batch and beginning another of 256 first when needed.
void AppendToDeleteBatch(DeleteBatch& batch, Object* object);

// Deletes the live objects of the ids in batches; ids without an object are skipped.
void DeleteObjectsByInstanceID(const InstanceID* instanceIDs, int32_t count);

// Called on the deletion thread after each batch with its slot count and the number of objects
// it deleted (statistics, tests); null for none. Set while no batch is in flight.
using DeleteBatchDoneCallback = void (*)(int32_t slotCount, int32_t deletedCount);
void SetDeleteBatchDoneCallback(DeleteBatchDoneCallback callback);
