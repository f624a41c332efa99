#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

struct MonoScriptCache;

// Pseudo class ids that only the managed-to-native table knows, for message parameters.
enum ScriptingPseudoClassID : int
{
    kInt32PseudoClassID = 100000,
    kBooleanPseudoClassID = 100001,
    kSinglePseudoClassID = 100002,
    kCollisionPseudoClassID = 100004,
    kCollision2DPseudoClassID = 100007,
};

// The engine's half of the managed class tables: native class id to managed class and back, the
// script registry and the core class-library record. It enters itself into the scripting
// manager slot when constructed. Main thread.
class ScriptingManager : public GlobalGameManager
{
public:
    // Instance ids of the MonoScript assets, in ascending order.
    using ScriptRegistry
        = std::set<InstanceID, std::less<InstanceID>, LabelledAllocator<InstanceID, kMemScriptManager>>;

    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // The managed class of a native class id: its own, else its nearest base's; null when none.
    ScriptingClassPtr ClassIDToScriptingClass(int classID) const;
    void SetScriptingClassForClassID(int classID, ScriptingClassPtr klass);
    // The native class id a managed class stands for exactly (pseudo ids included); -1 when none.
    int LookupClassID(ScriptingClassPtr klass) const;
    // Appends {class, id} to the managed-to-native table (nothing for null); the next rebuild sorts it.
    void AddClassIDMapping(int classID, ScriptingClassPtr klass);
    // Changes whenever any manager's managed-to-native table may have changed (a manager made or
    // gone included), so an answer of LookupClassID kept with it is known to be current.
    static uint32_t GetClassMappingVersion() { return s_ClassMappingVersion.load(std::memory_order_relaxed); }
    // A new managed object of the class, its constructor not run; null for null.
    ScriptingObjectPtr NewObjectOfClass(ScriptingClassPtr klass) const;

    ScriptRegistry& GetScriptRegistry() { return m_Scripts; }
    const ScriptRegistry& GetScriptRegistry() const { return m_Scripts; }
    void RegisterMonoScript(InstanceID script) { m_Scripts.insert(script); }

    // The script-cache registry: one shared cache per script class, by key.
    MonoScriptCache* FindScriptCache(uint32_t key) const;
    // Registers the cache under its key when the key is absent (or maps to null); the cache now
    // registered there.
    MonoScriptCache* RegisterScriptCache(MonoScriptCache* cache);
    // Erases the key when this cache is registered there and no user but the registry holds it.
    bool UnregisterScriptCache(uint32_t key, const MonoScriptCache* cache);
    size_t GetScriptCacheCount() const { return m_ScriptCaches.size(); }

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }

    // Slots after GameManager's: rebuilding the class-id tables from the loaded engine image, and
    // one that answers 0.
    virtual void RebuildClassIDToScriptingClass();
    virtual int ReservedScriptingQuery() { return 0; }

protected:
    ScriptRegistry m_Scripts;

private:
    struct ClassIDPair
    {
        ScriptingClassPtr klass;
        int classID;
    };

    void PublishClassTable();

    using ScriptCacheRegistry = std::map<uint32_t, MonoScriptCache*, std::less<uint32_t>,
        LabelledAllocator<std::pair<const uint32_t, MonoScriptCache*>, kMemScriptManager>>;

    CommonScriptingClasses m_CommonClasses;
    dynamic_array<ScriptingClassPtr> m_ClassIDToClass;
    ScriptCacheRegistry m_ScriptCaches;
    dynamic_array<ClassIDPair> m_ClassToClassID;
    static void BumpClassMappingVersion() { s_ClassMappingVersion.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<uint32_t> s_ClassMappingVersion {1};
};

ScriptingManager& GetScriptingManager();
ScriptingManager* GetScriptingManagerPtr();

// The class table as the manager last published it, indexed without going through the manager:
// null for ids past its end, and everywhere before the first rebuild. Main thread.
ScriptingClassPtr ClassIDToScriptingClass(int classID);
