/*
 * Keeps two tables between native class ids and managed classes, and a registry of shared script
 * caches by key. RebuildClassIDToScriptingClass fills both tables: an array indexed by class id,
 * where a base's wrapper stands in for a missing one, and a list of exact pairs sorted by class
 * pointer, which the binary search in LookupClassID needs. The array's address and length are
 * mirrored in file-level variables, so a change of its storage has to be followed by
 * PublishClassTable. Changes to the pair list bump a version that tells holders of cached answers
 * to ask again.
 */
#include "Runtime/Mono/ScriptingManager.h"

#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

#include <algorithm>

namespace
{
// The namespaces of "RadirEngine.dll" that hold wrappers of native classes, searched in order.
constexpr const char* kWrapperNamespaces[] = {"RadirEngine", "RadirEngine.Audio", "RadirEngine.Experimental.Director"};

// The class table's data and length, refreshed whenever the table is rebuilt or grows.
ScriptingClassPtr* s_ClassTable = nullptr;
size_t s_ClassTableSize = 0;
// Lets the destructor clear the published table only if it is its own, as another manager may have
// published since.
const ScriptingManager* s_ClassTableOwner = nullptr;

ScriptingClassPtr FindScriptingClassForClassID(
    ScriptingImagePtr engineImage, ScriptingClassPtr engineObject, int classID)
{
    const char* name = Object::ClassNameOf(classID);
    for (const char* namespaze : kWrapperNamespaces)
    {
        ScriptingClassPtr klass = ScriptingClassFromImage(engineImage, namespaze, name);
        // The first namespace with a class of that name decides: if that class does not derive
        // from the engine's Object, later namespaces are not tried.
        if (klass != nullptr)
            return ScriptingClassIsSubclassOf(klass, engineObject) ? klass : nullptr;
    }
    return nullptr;
}
} // namespace

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_ClassIDToClass(kMemScriptManager)
    , m_ClassToClassID(kMemScriptManager)
{
    SetGameManager(kMonoManagerSlot, this);
    BumpClassMappingVersion();
}

ScriptingManager::~ScriptingManager()
{
    BumpClassMappingVersion();
    for (auto& [key, cache] : m_ScriptCaches)
    {
        if (cache != nullptr)
            DropRegistryReference(cache);
    }
    m_ScriptCaches.clear();
    if (s_ClassTableOwner == this)
    {
        s_ClassTable = nullptr;
        s_ClassTableSize = 0;
        s_ClassTableOwner = nullptr;
    }
}

void ScriptingManager::PublishClassTable()
{
    s_ClassTable = m_ClassIDToClass.data();
    s_ClassTableSize = m_ClassIDToClass.size();
    s_ClassTableOwner = this;
}

MonoScriptCache* ScriptingManager::FindScriptCache(uint32_t key) const
{
    auto found = m_ScriptCaches.find(key);
    return found != m_ScriptCaches.end() ? found->second : nullptr;
}

MonoScriptCache* ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    // operator[] inserts null for an unknown key, so a new key and one mapped to null are treated
    // alike. An existing cache wins, so the caller has to go on with the returned pointer.
    MonoScriptCache*& slot = m_ScriptCaches[cache->key];
    if (slot == nullptr)
        slot = cache;
    return slot;
}

bool ScriptingManager::UnregisterScriptCache(uint32_t key, const MonoScriptCache* cache)
{
    auto found = m_ScriptCaches.find(key);
    // One reference is the registry's own, so a count of 2 means another user and the entry stays.
    // The pointer comparison keeps a cache from erasing the entry of a different cache under the
    // same key.
    if (found == m_ScriptCaches.end() || found->second != cache || cache->refCount.load() > 1)
        return false;
    m_ScriptCaches.erase(found);
    return true;
}

ScriptingObjectPtr ScriptingManager::NewObjectOfClass(ScriptingClassPtr klass) const
{
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

ScriptingClassPtr ScriptingManager::ClassIDToScriptingClass(int classID) const
{
    if (classID < 0 || size_t(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[classID];
}

void ScriptingManager::SetScriptingClassForClassID(int classID, ScriptingClassPtr klass)
{
    if (classID < 0)
        return;
    // Setting id 40 in a table of 31 entries grows it to 41, with null in the gap. Growth can move
    // the storage, hence the publishing below.
    if (size_t(classID) >= m_ClassIDToClass.size())
        m_ClassIDToClass.resize_initialized(size_t(classID) + 1, nullptr);
    m_ClassIDToClass[classID] = klass;
    PublishClassTable();
}

int ScriptingManager::LookupClassID(ScriptingClassPtr klass) const
{
    auto found = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), klass,
        [](const ClassIDPair& pair, ScriptingClassPtr key) { return std::less<>()(pair.klass, key); });
    return found != m_ClassToClassID.end() && found->klass == klass ? found->classID : -1;
}

void ScriptingManager::AddClassIDMapping(int classID, ScriptingClassPtr klass)
{
    if (klass != nullptr)
        m_ClassToClassID.push_back(ClassIDPair {klass, classID});
    BumpClassMappingVersion();
}

// Every native class gets the wrapper class of its own name, else that of its nearest base; the
// reverse table records exact matches only, plus the pseudo ids of message parameters.
void ScriptingManager::RebuildClassIDToScriptingClass()
{
    dynamic_array<int> classIDs(kMemTempAlloc);
    Object::ListDerivedClasses(Object::kClassID, classIDs, false);
    const int highest = classIDs.empty() ? 0 : *std::max_element(classIDs.begin(), classIDs.end());
    m_ClassIDToClass.clear();
    m_ClassIDToClass.resize_initialized(size_t(highest) + 1, nullptr);
    // Published while still all null; the loop below fills entries in place without resizing, so
    // this address and length stay valid.
    PublishClassTable();
    m_ClassToClassID.clear();

    ScriptingClassPtr engineObject = ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Object");
    ScriptingImagePtr engineImage = engineObject != nullptr ? ScriptingClassGetImage(engineObject) : nullptr;
    if (engineImage != nullptr)
    {
        for (int classID : classIDs)
        {
            ScriptingClassPtr klass = FindScriptingClassForClassID(engineImage, engineObject, classID);
            AddClassIDMapping(classID, klass);
            // The exact match, or null, has already gone to the pair list, so the fallback affects
            // the id-indexed table alone. If id 7 and its base 3 have no wrapper, the walk goes on
            // to the base of 3 and ends at the latest once id 0 has been tried.
            for (int base = classID; klass == nullptr && base != 0;)
            {
                base = Object::GetSuperClassID(base);
                klass = FindScriptingClassForClassID(engineImage, engineObject, base);
            }
            m_ClassIDToClass[classID] = klass;
        }
        AddClassIDMapping(kCollisionPseudoClassID, ScriptingClassFromImage(engineImage, "RadirEngine", "Collision"));
        AddClassIDMapping(
            kCollision2DPseudoClassID, ScriptingClassFromImage(engineImage, "RadirEngine", "Collision2D"));
    }
    AddClassIDMapping(kBooleanPseudoClassID, m_CommonClasses.boolean);
    AddClassIDMapping(kInt32PseudoClassID, m_CommonClasses.int32);
    AddClassIDMapping(kSinglePseudoClassID, m_CommonClasses.single);

    // A stable sort keeps the entries of one class in the order they were added, so std::unique
    // leaves the id that was added first.
    std::stable_sort(m_ClassToClassID.begin(), m_ClassToClassID.end(),
        [](const ClassIDPair& a, const ClassIDPair& b) { return std::less<>()(a.klass, b.klass); });
    auto last = std::unique(m_ClassToClassID.begin(), m_ClassToClassID.end(),
        [](const ClassIDPair& a, const ClassIDPair& b) { return a.klass == b.klass; });
    m_ClassToClassID.resize_uninitialized(size_t(last - m_ClassToClassID.begin()));
    BumpClassMappingVersion();
}

ScriptingManager& GetScriptingManager()
{
    return *static_cast<ScriptingManager*>(GetGameManager(kMonoManagerSlot));
}

ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetGameManagerPtr(kMonoManagerSlot));
}

ScriptingClassPtr ClassIDToScriptingClass(int classID)
{
    // A negative id becomes a huge size_t and fails this one comparison.
    return size_t(classID) < s_ClassTableSize ? s_ClassTable[classID] : nullptr;
}
