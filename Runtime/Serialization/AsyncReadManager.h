#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Serialization/AsyncReadCommand.h"
#include "Runtime/Serialization/Files/FileStream.h"

#include <atomic>
#include <cstdint>

// Performs file reads on a background thread, "AsyncReadManager", in submission order. It keeps
// up to five files open, so the blocks of one serialized file do not reopen it for every read.
//
// The worker sleeps on m_Work, signalled once per command, after a short look for more work; a
// waiter sleeps on its command's semaphore, after a short poll while the worker runs commands.
// Waking a sleeping worker takes tens of microseconds on a busy machine, longer than reading a
// block, so a waiter whose command nobody has started runs the pending commands up to its own
// itself instead of waiting for the wake.
//
// Threads and locks, in this order when nested: m_ExecuteMutex is held by whoever runs commands
// (the worker or a helping waiter) from taking them off the queue until they are complete, which
// keeps them in submission order, one at a time, and guards the open-file cache. m_Mutex guards
// the pending queue and every command's status and waiting flag (a waiter's first look at the
// status, and the worker's at the queue length, are atomic loads without it); it is never held
// while a file is read or anyone waits.
class AsyncReadManager
{
public:
    static constexpr int kCachedFileCount = 5;

    AsyncReadManager();
    // Commands queued before destruction began are completed first.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void Request(AsyncReadCommand& command);
    // Returns at once unless the command is queued.
    void WaitDone(AsyncReadCommand& command);
    // Closes the cached file of the path and returns once that is done.
    void CloseFile(const char* path);
    // Runs a command on the calling thread, through the same open-file cache, one at a time with
    // the commands of the queue, for a caller that would only submit it and wait: handing a block
    // read to the worker and its bytes back costs more than the read.
    void RunNow(AsyncReadCommand& command);

    // How many times the worker has opened a file; for tests of the cache.
    int GetOpenCount() const { return m_OpenCount; }

private:
    struct CachedFile
    {
        FileStream stream;
        CoreString path;
        int32_t stamp = 0; // 0: free
    };

    static void* WorkerEntry(void* manager);
    void WorkerLoop();
    // Runs the pending commands up to and including this one on the calling thread when nobody
    // is running commands; false when the command must be waited for.
    bool TryRunUpTo(AsyncReadCommand& command);
    // True when a command is queued within the worker's idle spin.
    bool WaitForPendingBriefly() const;
    void Execute(AsyncReadCommand& command);
    void Complete(AsyncReadCommand& command, int32_t status);
    FileStream* OpenCachedFile(const CoreString& path);
    void CloseCachedSlot(CachedFile& slot);

    dynamic_array<AsyncReadCommand*> m_Pending;
    std::atomic<uint32_t> m_PendingCount; // m_Pending's size, readable without m_Mutex
    Mutex m_Mutex;
    Mutex m_ExecuteMutex;
    DispatchSemaphore m_Work;
    Thread m_Thread;

    CachedFile m_Cache[kCachedFileCount];
    int32_t m_UseCounter;
    int m_OpenCount;
};

void CreateAsyncReadManager();
void ReleaseAsyncReadManager();
AsyncReadManager* GetAsyncReadManager();

void AsyncReadRequest(AsyncReadCommand& command);
void AsyncReadWaitDone(AsyncReadCommand& command);
void AsyncReadCloseFile(const char* path);
void AsyncReadRunNow(AsyncReadCommand& command);
