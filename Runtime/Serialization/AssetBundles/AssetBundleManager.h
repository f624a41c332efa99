#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/SharedNameString.h"

class AssetBundle;

// The loaded asset bundles by name: a table sorted by byte-wise name order with at most one
// entry per name. Unnamed bundles are not listed.
//
// Threads: main thread only, no lock.
class AssetBundleManager
{
public:
    AssetBundleManager();

    // An entry of the same name that pointed at another bundle now points at this one.
    void AddAssetBundle(AssetBundle& bundle);
    // Erases the entry of the bundle's name, whichever bundle it points at.
    void RemoveAssetBundle(AssetBundle& bundle);
    // Erases the entry of the bundle's name only when it points at this bundle.
    void RemoveAssetBundleIfRegistered(AssetBundle& bundle);
    AssetBundle* FindAssetBundle(const char* name) const;
    size_t GetAssetBundleCount() const { return m_Bundles.size(); }

private:
    struct NamedBundle
    {
        SharedNameString name;
        AssetBundle* bundle;
    };
    NamedBundle* LowerBound(const char* name) const;
    NamedBundle* Find(const char* name) const;

    dynamic_array<NamedBundle> m_Bundles;
};

// Created by the start-up callbacks, destroyed by the shut-down callbacks.
AssetBundleManager& GetAssetBundleManager();
AssetBundleManager* GetAssetBundleManagerIfExists();
