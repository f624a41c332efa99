/*
 * Feeds downloaded bytes into an asset bundle load and holds back its completion until the main
 * thread has taken note. A new entry creates its operation and joins the registry, FeedData passes
 * chunks on and raises the done or error flag, and Integrate, run from UpdateStreamingBundles or
 * WaitUntilDone, marks the entry and unlinks it. List and reference count share one mutex, which
 * nested calls take again on the same thread, so it has to be recursive.
 */
#include "Runtime/Serialization/AssetBundles/StreamingBundleEntry.h"

#include "Runtime/CoreServices/Strings/RedactUrl.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"

// The list of live entries: circular, doubly linked through a head node that is not an entry.
struct StreamingBundleRegistry
{
    static Mutex& GetMutex()
    {
        static Mutex mutex;
        return mutex;
    }
    // Under the mutex; linked to itself before the first use.
    static StreamingBundleLink& Head()
    {
        static StreamingBundleLink head;
        if (head.next == nullptr)
            Reset(head);
        return head;
    }
    static void Reset(StreamingBundleLink& head)
    {
        head.previous = &head;
        head.next = &head;
    }
    static void Append(StreamingBundleLink& entry)
    {
        // With A listed, appending B sets B.previous to A, B.next to the head, A.next to B and
        // head.previous to B. In an empty list head.previous is the head itself, so the same four
        // writes work without a special case.
        StreamingBundleLink& head = Head();
        entry.previous = head.previous;
        entry.next = &head;
        head.previous->next = &entry;
        head.previous = &entry;
    }
    static void Unlink(StreamingBundleLink& entry)
    {
        // Null links mean not listed. An integrated entry comes here a second time on its last
        // Release.
        if (entry.next == nullptr)
            return;
        entry.previous->next = entry.next;
        entry.next->previous = entry.previous;
        entry.previous = nullptr;
        entry.next = nullptr;
    }
    static void Startup(void*)
    {
        Mutex::ScopedLock lock(GetMutex());
        Reset(Head());
    }
    // Every entry still listed is released once.
    static void Shutdown(void*)
    {
        Mutex::ScopedLock lock(GetMutex());
        StreamingBundleLink& head = Head();
        for (StreamingBundleLink* link = head.next; link != &head;)
        {
            // Read before Release, which may delete the entry and its links.
            StreamingBundleLink* next = link->next;
            static_cast<StreamingBundleEntry*>(link)->Release();
            link = next;
        }
        Reset(head);
    }
};

namespace
{
const StartupShutdownRegistration gStreamingBundleRegistration(
    &StreamingBundleRegistry::Startup, &StreamingBundleRegistry::Shutdown);
} // namespace

StreamingBundleEntry::StreamingBundleEntry(const char* url, const Hash128& cacheVersion, uint32_t crc, bool useCache)
    : m_RefCount(0)
    , m_Integrated(false)
    , m_Done(false)
    , m_Error(false)
    , m_StoredInCache(false)
    // The name is in every error the load logs: it must not carry credentials or tokens.
    , m_Operation(new AssetBundleLoadFromStreamAsyncOperation(RedactUrl(url != nullptr ? url : "").c_str(), true))
    , m_BytesFed(0)
{
    if (useCache)
    {
        const AssetBundleCacheHooks* hooks = GetAssetBundleCacheHooks();
        if (hooks != nullptr && hooks->makeCacheFolderName != nullptr)
            m_Operation->SetCacheFolderName(hooks->makeCacheFolderName(url != nullptr ? url : "", cacheVersion).c_str());
    }
    m_Operation->SetExpectedCRC(crc);
    // Listed last, so a walk of the registry cannot meet an entry whose operation is not yet set
    // up.
    Mutex::ScopedLock lock(StreamingBundleRegistry::GetMutex());
    StreamingBundleRegistry::Append(*this);
}

StreamingBundleEntry::~StreamingBundleEntry()
{
    if (m_Operation != nullptr)
    {
        // The two references the operation was created with.
        m_Operation->Release();
        m_Operation->Release();
    }
}

void StreamingBundleEntry::Retain()
{
    Mutex::ScopedLock lock(StreamingBundleRegistry::GetMutex());
    ++m_RefCount;
}

void StreamingBundleEntry::Release()
{
    {
        // The count reaches zero and the entry leaves the list under one lock, so no registry walk
        // can find an entry about to be deleted. The scope ends this lock before the delete.
        Mutex::ScopedLock lock(StreamingBundleRegistry::GetMutex());
        if (--m_RefCount > 0)
            return;
        StreamingBundleRegistry::Unlink(*this);
    }
    delete this;
}

void StreamingBundleEntry::SetError()
{
    // The text is written before the flag's release store, so a thread that sees the flag can read
    // the text.
    m_ErrorText = m_Operation->GetErrorMessage();
    m_Error.store(true, std::memory_order_release);
}

void StreamingBundleEntry::FeedData(const void* data, uint64_t byteCount, bool lastChunk)
{
    if (m_Operation == nullptr)
        return;
    m_BytesFed.fetch_add(byteCount, std::memory_order_relaxed);
    if (!m_Operation->FeedData(data, byteCount))
        SetError();
    if (!HasError() && lastChunk)
    {
        if (m_Operation->FinishData())
            m_StoredInCache.store(!m_Operation->GetCacheFolderName().empty(), std::memory_order_release);
        else
            SetError();
    }
    // Stored after the cache flag and the error, so a reader that sees done also sees how the load
    // ended.
    if (lastChunk)
        m_Done.store(true, std::memory_order_release);
}

bool StreamingBundleEntry::IsDone() const
{
    return HasError()
        || (m_Done.load(std::memory_order_acquire) && m_Integrated.load(std::memory_order_acquire));
}

AssetBundle* StreamingBundleEntry::GetAssetBundle() const
{
    return m_Operation != nullptr ? m_Operation->GetAssetBundle() : nullptr;
}

uint64_t StreamingBundleEntry::GetAnnouncedSize() const
{
    return m_Operation != nullptr ? m_Operation->GetConvertedBytes() : 0;
}

void StreamingBundleEntry::SetPriority(int priority)
{
    if (m_Operation != nullptr)
        m_Operation->SetPriority(priority);
}

void StreamingBundleEntry::Integrate()
{
    // A failed entry is not marked and stays listed until it is released; IsDone answers true for
    // it through the error alone.
    if (HasError() || m_Operation == nullptr || !m_Done.load(std::memory_order_acquire))
        return;
    m_Integrated.store(true, std::memory_order_release);
    Mutex::ScopedLock lock(StreamingBundleRegistry::GetMutex());
    StreamingBundleRegistry::Unlink(*this);
}

// Blocks until another thread has fed the last chunk; on the feeding thread the loop would never
// end, since FeedData is what sets m_Done. Integrating here spares the caller the wait for the
// next frame's update.
void StreamingBundleEntry::WaitUntilDone()
{
    while (!m_Done.load(std::memory_order_acquire))
        Thread::Sleep(0.001);
    Integrate();
}

void UpdateStreamingBundles()
{
    Mutex::ScopedLock lock(StreamingBundleRegistry::GetMutex());
    StreamingBundleLink& head = StreamingBundleRegistry::Head();
    for (StreamingBundleLink* link = head.next; link != &head;)
    {
        // Integration may unlink the entry.
        StreamingBundleLink* next = link->next;
        static_cast<StreamingBundleEntry*>(link)->Integrate();
        link = next;
    }
}

// Walks the list, so the cost grows with it. Loading and failed entries count, integrated ones do
// not.
size_t GetStreamingBundleCount()
{
    Mutex::ScopedLock lock(StreamingBundleRegistry::GetMutex());
    StreamingBundleLink& head = StreamingBundleRegistry::Head();
    size_t count = 0;
    for (StreamingBundleLink* link = head.next; link != &head; link = link->next)
        ++count;
    return count;
}
