#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"

#include "Runtime/CoreServices/Utilities/LazySingleton.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"

#include <algorithm>
#include <cstring>

namespace
{
LazySingleton<AssetBundleManager> gAssetBundleManager(
    kMemManager, 16, "AssetBundleManager", "AssetBundle", kLazySingletonCreateAtStartup, 1);
} // namespace

AssetBundleManager::AssetBundleManager()
    : m_Bundles(kMemManager)
{
}

AssetBundleManager::NamedBundle* AssetBundleManager::LowerBound(const char* name) const
{
    NamedBundle* begin = const_cast<NamedBundle*>(m_Bundles.begin());
    NamedBundle* end = const_cast<NamedBundle*>(m_Bundles.end());
    return std::lower_bound(begin, end, name,
        [](const NamedBundle& entry, const char* key) { return strcmp(entry.name.c_str(), key) < 0; });
}

AssetBundleManager::NamedBundle* AssetBundleManager::Find(const char* name) const
{
    NamedBundle* found = LowerBound(name);
    if (found == m_Bundles.end() || strcmp(found->name.c_str(), name) != 0)
        return nullptr;
    return found;
}

void AssetBundleManager::AddAssetBundle(AssetBundle& bundle)
{
    const SharedNameString& name = bundle.GetAssetBundleName();
    if (name.c_str()[0] == '\0')
        return;
    NamedBundle* position = LowerBound(name.c_str());
    if (position != m_Bundles.end() && strcmp(position->name.c_str(), name.c_str()) == 0)
    {
        position->bundle = &bundle;
        return;
    }
    m_Bundles.insert(position, NamedBundle {name, &bundle});
}

void AssetBundleManager::RemoveAssetBundle(AssetBundle& bundle)
{
    if (NamedBundle* found = Find(bundle.GetAssetBundleName().c_str()))
        m_Bundles.erase(found);
}

void AssetBundleManager::RemoveAssetBundleIfRegistered(AssetBundle& bundle)
{
    NamedBundle* found = Find(bundle.GetAssetBundleName().c_str());
    if (found != nullptr && found->bundle == &bundle)
        m_Bundles.erase(found);
}

AssetBundle* AssetBundleManager::FindAssetBundle(const char* name) const
{
    const NamedBundle* found = Find(name != nullptr ? name : "");
    return found != nullptr ? found->bundle : nullptr;
}

AssetBundleManager& GetAssetBundleManager()
{
    return gAssetBundleManager.Get();
}

AssetBundleManager* GetAssetBundleManagerIfExists()
{
    return gAssetBundleManager.GetIfExists();
}
