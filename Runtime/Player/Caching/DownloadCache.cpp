#include "Runtime/Player/Caching/DownloadCache.h"

#include "Runtime/CoreServices/Paths/PathNames.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Player/Caching/CacheFolders.h"
#include "Runtime/Player/Caching/CachedFolderInfo.h"
#include "Runtime/Serialization/Files/FileOperations.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/FileTypes.h"

#include <algorithm>
#include <ctime>

namespace
{
int64_t DownloadCacheNow()
{
    return static_cast<int64_t>(time(nullptr));
}
} // namespace

DownloadCache::DownloadCache()
    : m_ExpiryTime(INT32_MAX)
    , m_BytesUsed(0)
    , m_SizeLimit(kDefaultSizeLimit)
    , m_ExpirationPeriod(kExpirationPeriodSeconds)
    , m_IndexComplete(true)
{
    m_IndexThread.SetName("ReadCacheIndex");
}

DownloadCache::~DownloadCache()
{
    StopIndexThread();
}

void DownloadCache::StopIndexThread()
{
    m_IndexComplete.store(true, std::memory_order_release);
    m_IndexThread.WaitForExit(true);
}

bool DownloadCache::Open(const char* name, bool startIndexing)
{
    StopIndexThread();
    m_Name = name;
    m_ExpiryTime = DownloadCacheNow() + m_ExpirationPeriod;
    int64_t expiry = 0;
    CoreString folder = GetFolderPath("", false);
    if (ReadInfoFile(folder.c_str(), &expiry, nullptr))
        m_ExpiryTime = expiry;

    if (!startIndexing)
    {
        m_IndexComplete.store(true, std::memory_order_release);
        return true;
    }
    m_IndexComplete.store(false, std::memory_order_release);
    {
        Mutex::ScopedLock lock(m_Mutex);
        m_BytesUsed = 0;
        m_Index.clear();
    }
    if (!m_IndexThread.Run(&DownloadCache::ReadCacheIndexThread, this))
        ReadCacheIndex();
    return true;
}

CoreString DownloadCache::GetFolderPath(const char* relativeName, bool create) const
{
    CoreString relative = AppendPathComponent(std::string_view(m_Name), relativeName);
    return GetCachePath(relative.c_str(), create);
}

void* DownloadCache::ReadCacheIndexThread(void* cache)
{
    static_cast<DownloadCache*>(cache)->ReadCacheIndex();
    return nullptr;
}

void DownloadCache::ReadCacheIndex()
{
    CoreString folder = GetFolderPath("", false);
    std::set<CoreString> contents;
    // Items are plain folders: a link among them would make an eviction delete what it points at.
    if (DirectoryExists(folder.c_str()) && IsUsableCacheFolder(GetCacheRoot().c_str())
        && IsUsableCacheFolder(folder.c_str()))
        GetFolderContents(folder.c_str(), kEnumerateSkipLinksAndSpecialFiles, contents);
    for (const CoreString& path : contents)
    {
        if (IsIndexComplete() || m_IndexThread.IsQuitSignaled())
            break;
        if (!DirectoryExists(path.c_str()))
            continue;
        AddCachedFolder(path.c_str(), GetFolderSize(path.c_str()));
    }
    Mutex::ScopedLock lock(m_Mutex);
    WriteInfoFile(false);
    m_IndexComplete.store(true, std::memory_order_release);
}

void DownloadCache::WaitForIndex()
{
    m_IndexThread.WaitForExit(false);
}

void DownloadCache::WriteInfoFile(bool renew)
{
    CoreString folder = GetFolderPath("", false);
    CoreString reason;
    if (!IsPrivateDirectory(folder.c_str(), reason))
        return;
    if (renew)
        m_ExpiryTime = DownloadCacheNow() + m_ExpirationPeriod;
    Mutex::ScopedLock lock(m_Mutex);
    int64_t oldest = m_Index.empty() ? 0 : m_Index.front().lastUseTime;
    CoreString text = FormatString(
        "%llu\n%d\n%llu\n", static_cast<unsigned long long>(m_ExpiryTime), 1, static_cast<unsigned long long>(oldest));
    CoreString path = AppendPathComponent(std::string_view(folder), kCacheInfoFileName);
    WriteCacheTextFile(path.c_str(), text);
}

bool DownloadCache::ReadInfoFile(const char* folder, int64_t* expiry, int64_t* oldestTime)
{
    CoreString contents;
    CoreString path = AppendPathComponent(folder, kCacheInfoFileName);
    if (!ReadCacheInfoText(path.c_str(), contents))
        return false;
    int64_t readExpiry = 0, readOldest = 0;
    if (!ParseCacheInfo(std::string_view(contents), readExpiry, readOldest))
        return false;
    if (expiry != nullptr)
        *expiry = readExpiry;
    if (oldestTime != nullptr)
        *oldestTime = readOldest;
    return true;
}

void DownloadCache::AddCachedFolder(const char* folder, int64_t size)
{
    int64_t lastUse = 0;
    if (!ReadCachedFolderInfo(folder, &lastUse, nullptr))
        lastUse = 0;
    if (lastUse > 0 && lastUse < DownloadCacheNow() - m_ExpirationPeriod)
    {
        DeletePathRecursive(folder);
        return;
    }
    Mutex::ScopedLock lock(m_Mutex);
    m_BytesUsed += size;
    InsertIntoIndex(IndexEntry {CoreString(folder), size, lastUse});
}

void DownloadCache::InsertIntoIndex(IndexEntry entry)
{
    auto at = std::upper_bound(m_Index.begin(), m_Index.end(), entry.lastUseTime,
        [](int64_t time, const IndexEntry& existing) { return time < existing.lastUseTime; });
    m_Index.insert(at, std::move(entry));
}

void DownloadCache::UpdateLastUseTime(const char* folder, int64_t time)
{
    Mutex::ScopedLock lock(m_Mutex);
    for (size_t i = 0; i < m_Index.size(); ++i)
    {
        if (m_Index[i].path == folder)
        {
            IndexEntry entry = std::move(m_Index[i]);
            m_Index.erase(m_Index.begin() + static_cast<ptrdiff_t>(i));
            entry.lastUseTime = time;
            InsertIntoIndex(std::move(entry));
            return;
        }
    }
}

void DownloadCache::MarkInUse(const char* folder)
{
    Mutex::ScopedLock lock(m_Mutex);
    m_InUse.insert(CoreString(folder));
}

void DownloadCache::UnmarkInUse(const char* folder)
{
    Mutex::ScopedLock lock(m_Mutex);
    m_InUse.erase(CoreString(folder));
}

int64_t DownloadCache::GetBytesUsed()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_BytesUsed;
}

std::vector<DownloadCache::IndexEntry> DownloadCache::GetIndex()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Index;
}

uint64_t DownloadCache::GetFreeSpace()
{
    Mutex::ScopedLock lock(m_Mutex);
    uint64_t left = m_SizeLimit > m_BytesUsed ? static_cast<uint64_t>(m_SizeLimit - m_BytesUsed) : 0;
    CoreString root = GetCachePath("", true);
    uint64_t available = 0;
    FileSystem* fileSystem = GetFileSystem();
    if (!root.empty() && fileSystem != nullptr && fileSystem->GetAvailableDiskSpace(root.c_str(), available))
        return std::min(left, available);
    return left;
}

bool DownloadCache::TryEvict(size_t index)
{
    const IndexEntry& entry = m_Index[index];
    CoreString reason;
    if (!IsPrivateDirectory(entry.path.c_str(), reason) || m_InUse.count(entry.path) != 0
        || IsPathLocked(entry.path.c_str())
        || !DeletePathRecursive(entry.path.c_str()))
        return false;
    m_BytesUsed -= entry.size;
    m_Index.erase(m_Index.begin() + static_cast<ptrdiff_t>(index));
    return true;
}

bool DownloadCache::ReserveSpace(int64_t bytes)
{
    Mutex::ScopedLock lock(m_Mutex);
    size_t i = 0;
    while (m_SizeLimit - m_BytesUsed < bytes && i < m_Index.size())
    {
        if (!TryEvict(i))
            ++i;
    }
    return m_SizeLimit - m_BytesUsed >= bytes;
}

bool DownloadCache::MakeRoomFor(int64_t bytes)
{
    Mutex::ScopedLock lock(m_Mutex);
    uint64_t request = bytes > 0 ? static_cast<uint64_t>(bytes) : 0;
    uint64_t free = GetFreeSpace();
    // Eviction frees at most what is stored and not in use: a request that cannot fit even then
    // (a hostile size in an archive header) is refused before anything is deleted.
    uint64_t evictable = 0;
    for (const IndexEntry& entry : m_Index)
    {
        if (m_InUse.count(entry.path) == 0)
            evictable += static_cast<uint64_t>(std::max<int64_t>(entry.size, 0));
    }
    if (bytes > m_SizeLimit || request > free + evictable)
        return false;
    size_t i = 0;
    while (free < request && i < m_Index.size())
    {
        int64_t size = m_Index[i].size;
        if (TryEvict(i))
            free += static_cast<uint64_t>(std::max<int64_t>(size, 0));
        else
            ++i;
    }
    return free >= request;
}
