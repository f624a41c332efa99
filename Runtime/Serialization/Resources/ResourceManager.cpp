/*
 * Answers path queries from a multimap and loads what a resource depends on from records sorted by
 * instance id. Reading from a file and adding a record both re-sort, because the preload walk
 * finds records by binary search. Preloading runs that walk twice, first loading scripts alone and
 * then everything.
 */
#include "Runtime/Serialization/Resources/ResourceManager.h"

#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>

namespace
{
bool DependencyLess(const ResourceManager_Dependency& a, const ResourceManager_Dependency& b)
{
    return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
}

// Lets the script pass learn a class before deciding to dereference. A live object answers for
// itself; otherwise the persistent manager is asked, and without one the result is -1, which
// matches no script.
int StoredOrLiveClassID(InstanceID instanceID)
{
    if (Object* object = Object::IDToPointer(instanceID))
        return object->GetClassID();
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}
} // namespace

RADIR_IMPLEMENT_OBJECT_CLASS(ResourceManager)
RADIR_IMPLEMENT_RUN_TRANSFER(ResourceManager)

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

ResourceManager::~ResourceManager() = default;

// A query for "UI/Icon" looks up "ui/icon", so a stored path containing 'A'-'Z' is not found. An
// unknown path gives an empty range.
ResourceManager::Range ResourceManager::GetPathRange(const char* path) const
{
    CoreString lower(path);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return m_Container.equal_range(lower);
}

void ResourceManager::AddDependency(const ResourceManager_Dependency& dependency)
{
    m_DependentAssets.push_back(dependency);
    SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    std::sort(m_DependentAssets.begin(), m_DependentAssets.end(), &DependencyLess);
}

void ResourceManager::PreloadDependencies(InstanceID instanceID)
{
    std::set<InstanceID> scriptsVisited;
    PreloadDependencyClosure(instanceID, scriptsVisited, kScriptsOnly);
    // A fresh set is needed: the first walk has already marked the starting resource, and reusing
    // its set would end the second at once.
    std::set<InstanceID> visited;
    PreloadDependencyClosure(instanceID, visited, kEverything);
}

// If A lists B and C, and B lists D, the order is B, D, C. The starting resource itself is not
// loaded unless a record lists it.
void ResourceManager::PreloadDependencyClosure(InstanceID instanceID, std::set<InstanceID>& visited, ClosureMode mode)
{
    // Depth-first in record order over an explicit stack: a stored chain of records as long as
    // the file allows must not exhaust the main thread's stack.
    struct Frame
    {
        size_t record;
        size_t next;
    };
    dynamic_array<Frame> stack(kMemTempAlloc);
    auto enter = [&](InstanceID id)
    {
        if (visited.count(id) != 0)
            return;
        ResourceManager_Dependency key;
        key.m_Object = PPtr<Object>(id);
        const ResourceManager_Dependency* record
            = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), key, &DependencyLess);
        if (record == m_DependentAssets.end() || record->m_Object.GetInstanceID() != id)
            return;
        // Marking on entry ends cycles: with A and B listing each other, A is not entered again.
        visited.insert(id);
        stack.push_back(Frame {size_t(record - m_DependentAssets.begin()), 0});
    };
    enter(instanceID);
    while (!stack.empty())
    {
        // By index: loading may not touch this manager, but no record is held across it.
        Frame& top = stack.back();
        if (top.next == m_DependentAssets[top.record].m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // The index advances before enter, whose push may move the stack's storage and leave top
        // dangling.
        const InstanceID dependency = m_DependentAssets[top.record].m_Dependencies[top.next++].GetInstanceID();
        if (mode == kEverything || StoredOrLiveClassID(dependency) == kMonoScriptClassID)
            DereferencePPtr(dependency);
        // Non-scripts are entered in the script pass too, since scripts may sit below them.
        enter(dependency);
    }
}

ResourceManager* GetResourceManager()
{
    return static_cast<ResourceManager*>(GetGameManagerPtr(kResourceManagerSlot));
}
