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

// Spins until `done` answers true or the time runs out; answers the last `done`.
template<class Done> bool SpinUntil(Done done, int64_t nanoseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::nanoseconds(nanoseconds);
    for (;;)
    {
        for (int i = 0; i < 64; ++i)
        {
            if (done())
                return true;
            Thread::YieldProcessor();
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
    }
}

int32_t LoadStatus(const AsyncReadCommand& command)
{
    return __atomic_load_n(&command.status, __ATOMIC_ACQUIRE);
}
} // namespace

AsyncReadManager::AsyncReadManager()
    : m_Pending(kMemFile)
    , m_PendingCount(0)
    , m_WorkerSleeping(false)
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
    {
        Mutex::ScopedLock lock(m_Mutex);
        m_WorkerSleeping = false;
    }
    m_Work.Signal();
    m_Thread.WaitForExit(false);
    for (CachedFile& slot : m_Cache)
        CloseCachedSlot(slot);
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    bool wake;
    {
        Mutex::ScopedLock lock(m_Mutex);
        __atomic_store_n(&command.status, AsyncReadCommand::kStatusQueued, __ATOMIC_RELEASE);
        m_Pending.push_back(&command);
        m_PendingCount.store(uint32_t(m_Pending.size()), std::memory_order_release);
        // A spinning worker finds the command on its own; only a sleeping one needs the signal.
        wake = m_WorkerSleeping;
        m_WorkerSleeping = false;
    }
    if (wake)
        m_Work.Signal();
}

void AsyncReadManager::WaitDone(AsyncReadCommand& command)
{
    if (LoadStatus(command) != AsyncReadCommand::kStatusQueued)
        return;
    SpinUntil([&] { return LoadStatus(command) != AsyncReadCommand::kStatusQueued; }, kWaiterSpinNanoseconds);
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

void AsyncReadManager::CloseFile(const char* path)
{
    AsyncReadCommand command;
    command.filePath = path;
    command.kind = AsyncReadCommand::kKindCloseFile;
    Request(command);
    WaitDone(command);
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
        SpinUntil([&] { return m_PendingCount.load(std::memory_order_acquire) != 0 || m_Thread.IsQuitSignaled(); },
            kWorkerSpinNanoseconds);
        {
            Mutex::ScopedLock lock(m_Mutex);
            if (m_Pending.empty())
            {
                // Commands queued before the quit signal have all been taken by now.
                if (m_Thread.IsQuitSignaled())
                    break;
                m_WorkerSleeping = true;
            }
            else
            {
                batch.swap(m_Pending);
                m_PendingCount.store(0, std::memory_order_release);
            }
        }
        if (batch.empty())
        {
            m_Work.Wait();
            continue;
        }
        for (AsyncReadCommand* command : batch)
            Execute(*command);
        batch.clear();
    }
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
    Mutex::ScopedLock lock(m_Mutex);
    __atomic_store_n(&command.status, status, __ATOMIC_RELEASE);
    if (command.waiting)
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

void AsyncReadCloseFile(const char* path)
{
    AsyncReadManager* manager = s_AsyncReadManager;
    if (manager != nullptr)
        manager->CloseFile(path);
}
