#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <vector>

// One named store of downloaded items: a folder of item folders under the cache root, an index of
// them ordered by last use, and the bytes they take. Items not used for the expiration period are
// deleted while the index is built; the least recently used are evicted to make room.
//
// Threads: the index thread "ReadCacheIndex" fills the index while callers go on; m_Mutex guards
// the bytes used, the index and the in-use set.
class DownloadCache
{
public:
    static constexpr int64_t kDefaultSizeLimit = INT64_MAX;
    static constexpr int32_t kExpirationPeriodSeconds = 12960000; // 150 days

    struct IndexEntry
    {
        CoreString path;
        int64_t size;
        int64_t lastUseTime;
    };

    DownloadCache();
    ~DownloadCache();
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    bool Open(const char* name, bool startIndexing);
    const CoreString& GetName() const { return m_Name; }
    CoreString GetFolderPath(const char* relativeName, bool create) const;

    void WriteInfoFile(bool renew);
    static bool ReadInfoFile(const char* folder, int64_t* expiry, int64_t* oldestTime);

    void AddCachedFolder(const char* folder, int64_t size);
    void UpdateLastUseTime(const char* folder, int64_t time);
    void MarkInUse(const char* folder);
    void UnmarkInUse(const char* folder);

    uint64_t GetFreeSpace();
    bool ReserveSpace(int64_t bytes);
    bool MakeRoomFor(int64_t bytes);

    void SetSizeLimit(int64_t limit) { m_SizeLimit = limit; }
    int64_t GetSizeLimit() const { return m_SizeLimit; }
    int64_t GetExpiryTime() const { return m_ExpiryTime; }
    int64_t GetBytesUsed();
    bool IsIndexComplete() const { return m_IndexComplete.load(std::memory_order_acquire); }
    // Blocks until the index thread has finished; for start-up code and tests.
    void WaitForIndex();
    std::vector<IndexEntry> GetIndex();

private:
    static void* ReadCacheIndexThread(void* cache);
    void ReadCacheIndex();
    void StopIndexThread();
    void InsertIntoIndex(IndexEntry entry);
    // Tests and evicts one entry; the caller holds the mutex.
    bool TryEvict(size_t index);

    CoreString m_Name;
    int64_t m_ExpiryTime;
    int64_t m_BytesUsed;
    int64_t m_SizeLimit;
    int32_t m_ExpirationPeriod;
    Thread m_IndexThread;
    Mutex m_Mutex;
    std::atomic<bool> m_IndexComplete;
    std::vector<IndexEntry> m_Index;
    std::set<CoreString> m_InUse;
};
