/*
 * Keeps the installed table in one atomic pointer; the release store and acquire load let a reader
 * see the table's contents as filled before installation.
 */
#include "Runtime/Serialization/AssetBundles/AssetBundleCacheHooks.h"

#include <atomic>

namespace
{
std::atomic<const AssetBundleCacheHooks*> gAssetBundleCacheHooks {nullptr};
}

void SetAssetBundleCacheHooks(const AssetBundleCacheHooks* hooks)
{
    gAssetBundleCacheHooks.store(hooks, std::memory_order_release);
}

const AssetBundleCacheHooks* GetAssetBundleCacheHooks()
{
    return gAssetBundleCacheHooks.load(std::memory_order_acquire);
}
