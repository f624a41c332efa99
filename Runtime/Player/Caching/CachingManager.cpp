#include "Runtime/Player/Caching/CachingManager.h"

#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Player/Caching/CacheFolders.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Serialization/Files/FileOperations.h"

#include <atomic>

CachingManager::CachingManager()
    : m_CurrentCache(nullptr)
    , m_CompressionEnabled(true)
{
    OpenDefaultCache();
    CleanCacheTempFolder();
}

CachingManager::~CachingManager()
{
    delete m_CurrentCache;
}

void CachingManager::OpenDefaultCache()
{
    delete m_CurrentCache;
    m_CurrentCache = new DownloadCache();
    const char* name = GetDefaultCacheFolderName();
    if (DirectoryExists(GetCachePath(name, false).c_str()))
    {
        DownloadCache renewing;
        renewing.Open(name, false);
        renewing.WriteInfoFile(true);
    }
    m_CurrentCache->SetSizeLimit(DownloadCache::kDefaultSizeLimit);
    m_CurrentCache->Open(name, true);
}

void CachingManager::UnmarkInUse(const char* folder)
{
    m_CurrentCache->UnmarkInUse(folder);
}

namespace
{
std::atomic<CachingManager*> gCachingManager {nullptr};
Mutex gCachingManagerCreation;
} // namespace

CachingManager& GetCachingManager()
{
    if (CachingManager* manager = gCachingManager.load(std::memory_order_acquire))
        return *manager;
    Mutex::ScopedLock lock(gCachingManagerCreation);
    if (gCachingManager.load(std::memory_order_relaxed) == nullptr)
    {
        // Never destroyed: the index thread may still run while static destructors do.
        gCachingManager.store(new CachingManager(), std::memory_order_release);
    }
    return *gCachingManager.load(std::memory_order_relaxed);
}

CachingManager* GetCachingManagerIfExists()
{
    return gCachingManager.load(std::memory_order_acquire);
}
