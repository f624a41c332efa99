#pragma once

class DownloadCache;

// The process-wide owner of the current download cache, which is always the default cache
// "Shared". Created on first use; lives to the end of the process.
class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    DownloadCache& GetCurrentCache() { return *m_CurrentCache; }
    void UnmarkInUse(const char* folder);
    // Bundles are stored re-compressed with LZ4 when set, as they arrive otherwise.
    bool GetCompressionEnabled() const { return m_CompressionEnabled; }
    void SetCompressionEnabled(bool enabled) { m_CompressionEnabled = enabled; }

private:
    void OpenDefaultCache();

    DownloadCache* m_CurrentCache;
    bool m_CompressionEnabled;
};

CachingManager& GetCachingManager();
// Null until the first GetCachingManager; nothing is in use before that.
CachingManager* GetCachingManagerIfExists();
