#include "Runtime/Serialization/AsyncReadManager.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Serialization/Files/FileSystemAllocation.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <chrono>
#include <cstdint>

namespace
{
AsyncReadManager* s_AsyncReadManager = nullptr;
constexpr size_t kInitialQueueCapacity = 16;
// A waiter whose command the worker is running polls this long before it sleeps: a block read
// takes a few microseconds, less than a sleep and a wake.
constexpr auto kWaiterPoll = std::chrono::microseconds(20);
// After a batch the worker looks for the next command this long before it sleeps. A reader that
// consumes its blocks submits the next read-ahead within that time, so neither the submission
// nor the worker's wake costs a system call while a file streams; an idle manager sleeps.
constexpr auto kWorkerIdlePoll = std::chrono::microseconds(20);

// Polls `done` until it answers true or the time is up; answers its last answer.
template<class Done> bool PollFor(std::chrono::microseconds limit, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        for (int i = 0; i < 32; ++i)
        {
            if (done())
                return true;
            Thread::YieldProcessor();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
    }
}
} // namespace

AsyncReadManager::AsyncReadManager()
    : m_Pending(kMemFile)
    , m_PendingCount(0)
    , m_UseCounter(0)
    , m_OpenCount(0)
{
    m_Pending.reserve(kInitialQueueCapacity);
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(&WorkerEntry, this, 0, -1);
}

AsyncReadManager::~AsyncReadManager()
{
    m_Thread.SignalQuit();
    m_Work.Signal();
    m_Thread.WaitForExit(false);
    for (CachedFile& slot : m_Cache)
        CloseCachedSlot(slot);
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        Mutex::ScopedLock lock(m_Mutex);
        __atomic_store_n(&command.status, AsyncReadCommand::kStatusQueued, __ATOMIC_RELEASE);
        m_Pending.push_back(&command);
        m_PendingCount.store(uint32_t(m_Pending.size()), std::memory_order_release);
    }
    m_Work.Signal();
}

void AsyncReadManager::WaitDone(AsyncReadCommand& command)
{
    if (command.GetStatus() != AsyncReadCommand::kStatusQueued)
        return;
    if (TryRunUpTo(command))
        return;
    if (PollFor(kWaiterPoll, [&] { return command.GetStatus() != AsyncReadCommand::kStatusQueued; }))
        return;
    {
        Mutex::ScopedLock lock(m_Mutex);
        if (command.status != AsyncReadCommand::kStatusQueued)
            return;
        // The worker signals only a command it sees waiting; the re-check under the mutex makes
        // sure it has not completed in between.
        command.waiting = true;
    }
    command.completion.Wait();
    Mutex::ScopedLock lock(m_Mutex);
    command.waiting = false;
}

bool AsyncReadManager::TryRunUpTo(AsyncReadCommand& command)
{
    // Someone is running commands: it is awake and takes the rest as soon as it is done.
    if (!m_ExecuteMutex.TryLock())
        return false;
    // While this thread runs commands nobody else takes any, so a queued command is still in
    // the queue. Their signals stay with m_Work; the worker's wake then finds nothing.
    for (;;)
    {
        AsyncReadCommand* next;
        {
            Mutex::ScopedLock lock(m_Mutex);
            if (command.status != AsyncReadCommand::kStatusQueued)
                break;
            next = m_Pending[0];
            m_Pending.erase(m_Pending.begin());
            m_PendingCount.store(uint32_t(m_Pending.size()), std::memory_order_release);
        }
        Execute(*next);
    }
    m_ExecuteMutex.Unlock();
    return true;
}

void AsyncReadManager::CloseFile(const char* path)
{
    AsyncReadCommand command;
    command.filePath = path;
    command.kind = AsyncReadCommand::kKindCloseFile;
    Request(command);
    WaitDone(command);
}

void AsyncReadManager::RunNow(AsyncReadCommand& command)
{
    m_ExecuteMutex.Lock();
    {
        Mutex::ScopedLock lock(m_Mutex);
        __atomic_store_n(&command.status, AsyncReadCommand::kStatusQueued, __ATOMIC_RELEASE);
    }
    Execute(command);
    m_ExecuteMutex.Unlock();
}

void* AsyncReadManager::WorkerEntry(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->WorkerLoop();
    return nullptr;
}

void AsyncReadManager::WorkerLoop()
{
    dynamic_array<AsyncReadCommand*> batch(kMemFile);
    batch.reserve(kInitialQueueCapacity);
    for (;;)
    {
        if (!WaitForPendingBriefly())
            m_Work.Wait();
        m_ExecuteMutex.Lock();
        {
            // Every command queued so far is taken, so their signals are spent: a command queued
            // after this signals afresh. (One queued just before may still signal late; that wake
            // finds nothing.)
            Mutex::ScopedLock lock(m_Mutex);
            batch.swap(m_Pending);
            m_PendingCount.store(0, std::memory_order_release);
            m_Work.Reset();
        }
        for (AsyncReadCommand* command : batch)
            Execute(*command);
        m_ExecuteMutex.Unlock();
        batch.clear();
        if (m_Thread.IsQuitSignaled())
        {
            // What is still pending has its own signal to come, so waiting again cannot hang.
            Mutex::ScopedLock lock(m_Mutex);
            if (m_Pending.empty())
                break;
        }
    }
}

bool AsyncReadManager::WaitForPendingBriefly() const
{
    return PollFor(kWorkerIdlePoll,
               [&] { return m_PendingCount.load(std::memory_order_acquire) != 0 || m_Thread.IsQuitSignaled(); })
        && m_PendingCount.load(std::memory_order_acquire) != 0;
}

void AsyncReadManager::Execute(AsyncReadCommand& command)
{
    switch (command.kind)
    {
    case AsyncReadCommand::kKindRead:
    {
        FileStream* file = OpenCachedFile(command.filePath);
        bool ok = file != nullptr
            && file->ReadAt(command.fileOffset, command.destination, command.byteCount) == command.byteCount;
        Complete(command, ok ? AsyncReadCommand::kStatusDone : AsyncReadCommand::kStatusFailed);
        break;
    }
    case AsyncReadCommand::kKindCloseFile:
        for (CachedFile& slot : m_Cache)
        {
            if (slot.path == command.filePath)
                CloseCachedSlot(slot);
        }
        Complete(command, AsyncReadCommand::kStatusDone);
        break;
    case AsyncReadCommand::kKindCloseAllFiles:
        for (CachedFile& slot : m_Cache)
            CloseCachedSlot(slot);
        Complete(command, AsyncReadCommand::kStatusDone);
        break;
    default:
        Complete(command, AsyncReadCommand::kStatusFailed);
        break;
    }
}

void AsyncReadManager::Complete(AsyncReadCommand& command, int32_t status)
{
    // A waiter that does not sleep sees the status without the mutex and may end the command's
    // life at once, so nothing of it is touched after the store unless its waiter sleeps (and
    // then it stays asleep, and later needs the mutex, until the signal).
    Mutex::ScopedLock lock(m_Mutex);
    const bool waiting = command.waiting;
    __atomic_store_n(&command.status, status, __ATOMIC_RELEASE);
    if (waiting)
        command.completion.Signal();
}

void AsyncReadManager::CloseCachedSlot(CachedFile& slot)
{
    if (slot.stream.IsOpen())
        slot.stream.Close();
    slot.path.clear();
    slot.stamp = 0;
}

FileStream* AsyncReadManager::OpenCachedFile(const CoreString& path)
{
    if (m_UseCounter == INT32_MAX)
    {
        // Keep the stamps' order meaningful instead of overflowing: every open slot restarts at 1.
        for (CachedFile& slot : m_Cache)
            slot.stamp = slot.stamp != 0 ? 1 : 0;
        m_UseCounter = 1;
    }
    ++m_UseCounter;
    CachedFile* oldest = &m_Cache[0];
    for (CachedFile& slot : m_Cache)
    {
        if (slot.stamp != 0 && slot.path == path)
        {
            slot.stamp = m_UseCounter;
            return &slot.stream;
        }
        if (slot.stamp < oldest->stamp)
            oldest = &slot;
    }

    if (oldest->stream.IsOpen())
        oldest->stream.Close();
    if (oldest->stream.Open(path.c_str(), kFileOpenRead))
    {
        ++m_OpenCount;
        oldest->stamp = m_UseCounter;
        oldest->path = path;
        return &oldest->stream;
    }
    WriteLogEntry(FormatString("Could not open file %s for read", path.c_str()).c_str(), 0, "", 0,
        kLogModeError | kLogModeEngineError, 0);
    oldest->stamp = 0;
    oldest->path.clear();
    return nullptr;
}

void CreateAsyncReadManager()
{
    if (s_AsyncReadManager == nullptr)
        s_AsyncReadManager = NewFileObject<AsyncReadManager>(kMemFile);
}

void ReleaseAsyncReadManager()
{
    AsyncReadManager* manager = s_AsyncReadManager;
    s_AsyncReadManager = nullptr;
    DeleteFileObject(manager, kMemFile);
}

AsyncReadManager* GetAsyncReadManager()
{
    return s_AsyncReadManager;
}

void AsyncReadRequest(AsyncReadCommand& command)
{
    s_AsyncReadManager->Request(command);
}

void AsyncReadWaitDone(AsyncReadCommand& command)
{
    s_AsyncReadManager->WaitDone(command);
}

void AsyncReadRunNow(AsyncReadCommand& command)
{
    s_AsyncReadManager->RunNow(command);
}

void AsyncReadCloseFile(const char* path)
{
    AsyncReadManager* manager = s_AsyncReadManager;
    if (manager != nullptr)
        manager->CloseFile(path);
}
