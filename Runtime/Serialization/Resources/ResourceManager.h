#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <map>
#include <set>
#include <utility>

// A resource and the objects that must be loaded before it.
struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    dynamic_array<PPtr<Object>> m_Dependencies = dynamic_array<PPtr<Object>>(kMemResource);

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Object, "m_Object");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
    }
};

// The global manager of the assets that the game loads by path at run time: the container maps
// lower-case paths to objects (equal paths in file order), the dependency records list what a
// resource needs loaded first. Main thread only.
class ResourceManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(ResourceManager, GlobalGameManager, 147)

public:
    using Container = std::multimap<CoreString, PPtr<Object>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);
    ~ResourceManager() override;

    bool IgnoreInReferenceCollection() const override { return true; }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // The entries of the path with 'A'-'Z' folded to lower case; only the query is folded.
    Range GetPathRange(const char* path) const;
    // Loads the dependency closure of the resource: every script first, then the rest.
    void PreloadDependencies(InstanceID instanceID);

    void AddResource(const char* path, PPtr<Object> object) { m_Container.emplace(CoreString(path), object); }
    void AddDependency(const ResourceManager_Dependency& dependency);
    const Container& GetContainer() const { return m_Container; }
    const dynamic_array<ResourceManager_Dependency>& GetDependentAssets() const { return m_DependentAssets; }

private:
    enum ClosureMode
    {
        kScriptsOnly,
        kEverything,
    };
    void PreloadDependencyClosure(InstanceID instanceID, std::set<InstanceID>& visited, ClosureMode mode);
    void SortDependentAssets();

    dynamic_array<ResourceManager_Dependency> m_DependentAssets
        = dynamic_array<ResourceManager_Dependency>(kMemResource);
    Container m_Container;
};

template<class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if constexpr (TransferFunction::kIsReading)
        SortDependentAssets();
}

// The manager of the global table's resource slot; null before the global managers are loaded.
ResourceManager* GetResourceManager();
