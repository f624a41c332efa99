/*
 * Collects, while the request is built, the preload ids of the main asset or of the entries under
 * one path, for the base operation to load.
 */
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadAssetOperation.h"

AssetBundleLoadAssetOperation::AssetBundleLoadAssetOperation(
    AssetBundle& bundle, const char* path, const void* requestedType)
    : m_Bundle(&bundle)
    , m_MainAsset(path == nullptr)
    , m_RequestedType(requestedType)
{
    if (m_MainAsset)
    {
        // An empty range: the main asset has no container entry to walk, so m_MainAsset tells the
        // two kinds apart.
        m_First = m_Last = bundle.m_Container.end();
        bundle.GetPreloadData(bundle.m_MainAsset.asset.GetInstanceID(), m_InstanceIDsToLoad);
        return;
    }
    const auto range = bundle.m_Container.equal_range(CoreString(path));
    m_First = range.first;
    m_Last = range.second;
    for (auto entry = m_First; entry != m_Last; ++entry)
        bundle.GetPreloadData(entry->second.asset.GetInstanceID(), m_InstanceIDsToLoad);
}

AssetBundleLoadAssetOperation::~AssetBundleLoadAssetOperation() = default;
