#pragma once

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"

// A request for assets of one bundle: its main asset, or the container entries under one path.
// It loads what they need like any load operation; once done, the script side yields the entries
// whose managed object is of the requested type (`requestedType` is the scripting class, opaque
// here). The entries are kept as the container range they occupy: a bundle's container does not
// change while the bundle lives, and a request whose bundle is gone yields nothing.
class AssetBundleLoadAssetOperation : public LoadOperation
{
public:
    // `path` null asks for the main asset.
    AssetBundleLoadAssetOperation(AssetBundle& bundle, const char* path, const void* requestedType);

    AssetBundle* GetAssetBundle() const { return DereferencePPtr(m_Bundle); }
    bool IsMainAssetRequest() const { return m_MainAsset; }
    const void* GetRequestedType() const { return m_RequestedType; }
    AssetBundle::Container::const_iterator GetFirst() const { return m_First; }
    AssetBundle::Container::const_iterator GetLast() const { return m_Last; }

protected:
    ~AssetBundleLoadAssetOperation() override;

private:
    PPtr<AssetBundle> m_Bundle;
    bool m_MainAsset;
    const void* m_RequestedType;
    AssetBundle::Container::const_iterator m_First;
    AssetBundle::Container::const_iterator m_Last;
};
