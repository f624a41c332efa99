#include "Runtime/Player/Caching/CachingManager.h"

#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/Player/Caching/CacheFolders.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Serialization/Files/FileOperations.h"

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

CachingManager& GetCachingManager()
{
    // Never destroyed: the index thread may still run while static destructors do.
    static CachingManager* manager = new CachingManager();
    return *manager;
}
