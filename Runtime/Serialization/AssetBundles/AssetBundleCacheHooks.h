#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"

#include <cstdint>

// The download cache lives in the player layer; bundle loading reaches it through this table,
// installed from there. Without a table nothing is cached.
struct AssetBundleCacheHooks
{
    // The current cache's folder, created when missing; empty when it cannot be had.
    CoreString (*getCacheFolder)();
    // Whether `bytes` fit, after evicting unused items if needed.
    bool (*makeRoomFor)(int64_t bytes);
    // A new folder in which an item is assembled; empty on failure.
    CoreString (*getCacheTempFolder)();
    // The item's "__info" listing one file with the current time; bytes written, 0 on failure.
    uint64_t (*writeCachedFolderInfo)(const char* folder, const char* fileName);
    bool (*moveCacheFolder)(const char* source, const char* destination);
    void (*markInUse)(const char* folder);
    void (*unmarkInUse)(const char* folder);
    void (*addCachedFolder)(const char* folder, int64_t size);
    // Bundles are stored re-compressed with LZ4 when true.
    bool (*isCompressionEnabled)();
    // The cache's item name of a download: its whole URL and version.
    CoreString (*makeCacheFolderName)(const char* url, const Hash128& version);
};

// The table must outlive its use; null removes it. Thread-safe.
void SetAssetBundleCacheHooks(const AssetBundleCacheHooks* hooks);
const AssetBundleCacheHooks* GetAssetBundleCacheHooks();
