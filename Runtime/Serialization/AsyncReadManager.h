#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Serialization/AsyncReadCommand.h"
#include "Runtime/Serialization/Files/FileStream.h"

#include <atomic>
#include <cstdint>

// Performs file reads on one background thread, "AsyncReadManager", in submission order. It keeps
// up to five files open, so the blocks of one serialized file do not reopen it for every read.
//
// Threads and locks: any thread submits and waits. m_Mutex guards the pending queue, the worker's
// sleeping flag and every command's status and waiting flag (status is also read without it,
// atomically, while a waiter spins); it is never held while a file is read or while anyone waits.
// Only the worker touches the open-file cache.
class AsyncReadManager
{
public:
    static constexpr int kCachedFileCount = 5;
    // Waking a sleeping thread costs tens of microseconds, as much as reading a large block: a
    // waiter spins this long for its command, and the worker this long for the next command,
    // before either sleeps.
    static constexpr int64_t kWaiterSpinNanoseconds = 150000;
    static constexpr int64_t kWorkerSpinNanoseconds = 50000;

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
    void Execute(AsyncReadCommand& command);
    void Complete(AsyncReadCommand& command, int32_t status);
    FileStream* OpenCachedFile(const CoreString& path);
    void CloseCachedSlot(CachedFile& slot);

    dynamic_array<AsyncReadCommand*> m_Pending;
    std::atomic<uint32_t> m_PendingCount; // m_Pending's size, readable without the mutex
    bool m_WorkerSleeping; // the worker waits on m_Work; guarded by m_Mutex
    Mutex m_Mutex;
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
