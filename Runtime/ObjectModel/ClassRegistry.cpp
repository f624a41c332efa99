// The class-registry half of Object: registration, derivation queries and creation by class id.
#include "Runtime/ObjectModel/ClassRegistry.h"

#include "Runtime/CoreServices/Containers/dynamic_bitset.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Points into the registry's derivation bits without owning them. It stays null until
// BuildClassRegistry publishes the finished matrix and is null again after DestroyClassRegistry.
ClassDerivationTable gClassDerivationTable = {nullptr, 0};

namespace
{
// One bit per ordered pair of class ids: 327 * 327 = 106,929 bits, which fill 3,341 words and 17
// bits of the last one. A different kClassIDCount that alters the word count stops the build at
// the assertion.
constexpr int kDerivationBitCount = kClassIDCount * kClassIDCount;
static_assert((kDerivationBitCount + 31) / 32 == 3342, "the derivation matrix spans 3342 words");

struct ClassNameIndexEntry
{
    const char* name;
    int classID;
};

// Insertion and lookup must both search with this comparison, or the binary search in ClassIDOf
// would miss names.
bool NameLess(const ClassNameIndexEntry& entry, const char* name)
{
    return strcmp(entry.name, name) < 0;
}

// Written on the main thread during start-up, read-only (from any thread) afterwards.
struct ClassRegistryStorage
{
    // Indexed by class id; an entry without a name is not registered.
    ClassRegistryEntry entries[kClassIDCount] = {};
    // Sorted by name in byte order.
    dynamic_array<ClassNameIndexEntry> nameIndex {kMemBaseObject};
    dynamic_bitset derivationBits {kMemBaseObject};
};

// Null before CreateClassRegistry and after DestroyClassRegistry; lookups then behave as if no
// class were registered.
ClassRegistryStorage* gRegistry = nullptr;

// Indexed by class id; created by the first registration, freed by Object::RunClassCleanups.
dynamic_array<ClassRegistrationCallbacks>* gClassCallbacks = nullptr;

bool IsValidClassID(int classID)
{
    return classID >= 0 && classID < kClassIDCount;
}

// The entries sit in a fixed array, so a returned pointer stays valid until DestroyClassRegistry,
// however many classes are registered later.
const ClassRegistryEntry* FindEntry(int classID)
{
    if (gRegistry == nullptr || !IsValidClassID(classID))
        return nullptr;
    const ClassRegistryEntry& entry = gRegistry->entries[classID];
    return entry.name != nullptr ? &entry : nullptr;
}

// The member pointer selects which of the four callbacks to run, and empty ones are skipped. A
// class registered by a callback during the pass is still reached if its id is higher than the
// current one, but not if it is lower.
void RunClassCallbacks(ClassCallback ClassRegistrationCallbacks::*which)
{
    if (gClassCallbacks == nullptr)
        return;
    // Index-based: a callback may register further classes and grow the array.
    for (size_t classID = 0; classID < gClassCallbacks->size(); ++classID)
    {
        if (ClassCallback callback = (*gClassCallbacks)[classID].*which)
            callback();
    }
}

// Follows the base links upwards, starting with the entry itself, so a class counts as derived
// from itself. Comparing addresses is enough because an id has exactly one entry.
bool Derives(const ClassRegistryEntry* entry, const ClassRegistryEntry* base)
{
    for (; entry != nullptr; entry = entry->base)
    {
        if (entry == base)
            return true;
    }
    return false;
}

// Both output forms of the type search walk the map the same way.
template<class Output> void CollectObjectsOfType(int classID, Output output)
{
    const InstanceIDMap* map = Object::GetInstanceIDMap();
    for (InstanceIDMap::const_iterator it = map->begin(); it != map->end(); ++it)
    {
        Object* object = it->second;
        if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), classID))
            output(object);
    }
}
} // namespace

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initializeClass,
    ClassCallback postInitializeClass, ClassCallback cleanupClass)
{
    if (!IsValidClassID(classID))
        return;
    if (gClassCallbacks == nullptr)
    {
        void* memory = AllocateForNew(sizeof(dynamic_array<ClassRegistrationCallbacks>), kMemBaseObject,
            alignof(dynamic_array<ClassRegistrationCallbacks>), __FILE__, __LINE__);
        gClassCallbacks = new (memory) dynamic_array<ClassRegistrationCallbacks>(kMemBaseObject);
    }
    // The array grows only as far as the highest id seen: registering id 25 first makes 26 slots,
    // and id 4 then fits without growth. The gaps must hold null callbacks, since both the
    // duplicate test and RunClassCallbacks read them.
    if (gClassCallbacks->size() <= size_t(classID))
        gClassCallbacks->resize_initialized(classID + 1, ClassRegistrationCallbacks {});

    // Taken after the resize, which may move the array.
    ClassRegistrationCallbacks& slot = (*gClassCallbacks)[classID];
    if (slot.registerClass != nullptr || slot.initializeClass != nullptr || slot.postInitializeClass != nullptr
        || slot.cleanupClass != nullptr)
    {
        char message[512];
        snprintf(message, sizeof(message), "ClassID: %d is already registered. ClassID's have to be unique", classID);
        RADIR_LOG_ERROR(message);
    }
    // The whole slot is replaced, so a callback of the earlier registration does not survive where
    // the new one passes null.
    slot = ClassRegistrationCallbacks {registerClass, initializeClass, postInitializeClass, cleanupClass};
}

// Must run before any class registers itself: RegisterClassInfo returns null while there is no
// storage.
void Object::CreateClassRegistry()
{
    void* memory = AllocateForNew(
        sizeof(ClassRegistryStorage), kMemBaseObject, alignof(ClassRegistryStorage), __FILE__, __LINE__);
    gRegistry = new (memory) ClassRegistryStorage();
}

void Object::DestroyClassRegistry()
{
    // Cleared first because its words belong to the storage freed below.
    gClassDerivationTable = ClassDerivationTable {nullptr, 0};
    if (gRegistry == nullptr)
        return;
    gRegistry->~ClassRegistryStorage();
    FreeLabeled(gRegistry, kMemBaseObject);
    gRegistry = nullptr;
}

void Object::RegisterClass()
{
    // A base id of -1 fails the range check in FindEntry, which leaves the base link null and ends
    // the walk in Derives. Without a factory, CreateByClassID returns null for this class.
    RegisterClassInfo(kClassID, -1, kClassName, int(sizeof(Object)), nullptr, true);
}

const ClassRegistryEntry* Object::RegisterClassInfo(
    int classID, int baseClassID, const char* name, int size, FactoryFunction factory, bool isAbstract)
{
    if (gRegistry == nullptr || !IsValidClassID(classID) || name == nullptr)
        return nullptr;
    ClassRegistryEntry& entry = gRegistry->entries[classID];
    // A repeated registration keeps the first entry and adds no second name to the index, unlike
    // RegisterClassCallbacks, where the latest call wins.
    if (entry.name != nullptr)
        return &entry;

    // The base link is resolved now and not revisited, so the base must already be registered;
    // otherwise the class would be cut off from its ancestors. RegisterObjectClass ensures that
    // order.
    entry = ClassRegistryEntry {FindEntry(baseClassID), factory, classID, name, size, isAbstract};
    dynamic_array<ClassNameIndexEntry>& index = gRegistry->nameIndex;
    // Inserting at the lower bound keeps the index sorted at each step. If two ids used one name,
    // the later would land in front and be the one ClassIDOf finds.
    ClassNameIndexEntry* position = std::lower_bound(index.begin(), index.end(), name, &NameLess);
    index.insert(position, ClassNameIndexEntry {name, classID});
    return &entry;
}

const ClassRegistryEntry* Object::GetClassInfo(int classID)
{
    return FindEntry(classID);
}

void Object::BuildClassRegistry()
{
    RunClassCallbacks(&ClassRegistrationCallbacks::registerClass);
    if (gRegistry == nullptr)
        return;

    // The words beyond the last bit stay zero.
    dynamic_bitset& bits = gRegistry->derivationBits;
    bits.resize(kDerivationBitCount);
    bits.reset_all();
    for (int classID = 0; classID < kClassIDCount; ++classID)
    {
        const ClassRegistryEntry* entry = FindEntry(classID);
        if (entry == nullptr)
            continue;
        for (int baseClassID = 0; baseClassID < kClassIDCount; ++baseClassID)
        {
            const ClassRegistryEntry* base = FindEntry(baseClassID);
            if (base == nullptr || !Derives(entry, base))
                continue;
            // Row is the class, column the base. Class 4 deriving from class 2 sets bit 4 * 327 +
            // 2 = 1310, while bit 2 * 327 + 4 = 658 stays clear.
            bits.set(size_t(classID) * kClassIDCount + baseClassID);
        }
    }
    // Published last, once the bits have their final size and content. A class registered later
    // has no bits in the matrix until it is built again.
    gClassDerivationTable = ClassDerivationTable {bits.words(), kClassIDCount};
}

void Object::RunClassInitializers()
{
    RunClassCallbacks(&ClassRegistrationCallbacks::initializeClass);
}

void Object::RunClassPostInitializers()
{
    RunClassCallbacks(&ClassRegistrationCallbacks::postInitializeClass);
}

void Object::RunClassCleanups()
{
    if (gClassCallbacks == nullptr)
        return;
    RunClassCallbacks(&ClassRegistrationCallbacks::cleanupClass);
    // Freed only after the cleanup pass, which still reads the array. A later registration would
    // start a new one.
    gClassCallbacks->~dynamic_array();
    FreeLabeled(gClassCallbacks, kMemBaseObject);
    gClassCallbacks = nullptr;
}

const char* Object::ClassNameOf(int classID)
{
    const ClassRegistryEntry* entry = FindEntry(classID);
    return entry != nullptr ? entry->name : "";
}

int Object::ClassIDOf(const char* name)
{
    if (gRegistry == nullptr || name == nullptr)
        return -1;
    const dynamic_array<ClassNameIndexEntry>& index = gRegistry->nameIndex;
    const ClassNameIndexEntry* found = std::lower_bound(index.begin(), index.end(), name, &NameLess);
    if (found == index.end() || strcmp(found->name, name) != 0)
        return -1;
    return found->classID;
}

int Object::GetSuperClassID(int classID)
{
    const ClassRegistryEntry* entry = FindEntry(classID);
    // The result 0 covers both an unregistered id and a class without a base, so callers cannot
    // tell them apart by it.
    return entry != nullptr && entry->base != nullptr ? entry->base->classID : 0;
}

void Object::ListDerivedClasses(int baseClassID, dynamic_array<int>& classIDs, bool onlyNonAbstract)
{
    for (int classID = 0; classID < kClassIDCount; ++classID)
    {
        const ClassRegistryEntry* entry = FindEntry(classID);
        if (entry == nullptr || (onlyNonAbstract && entry->isAbstract))
            continue;
        if (IsDerivedFromClassID(classID, baseClassID))
            classIDs.push_back(classID);
    }
}

void Object::FindObjectsOfType(int classID, dynamic_array<Object*>& objects, bool sorted)
{
    // Results are appended, and only the part added by this call is sorted; what the caller
    // already had in the array keeps its place.
    const size_t first = objects.size();
    CollectObjectsOfType(classID, [&objects](Object* object) { objects.push_back(object); });
    if (sorted)
    {
        std::sort(objects.begin() + first, objects.end(),
            [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
}

void Object::FindInstanceIDsOfType(int classID, dynamic_array<InstanceID>& instanceIDs, bool sorted)
{
    const size_t first = instanceIDs.size();
    CollectObjectsOfType(classID, [&instanceIDs](Object* object) { instanceIDs.push_back(object->GetInstanceID()); });
    if (sorted)
        std::sort(instanceIDs.begin() + first, instanceIDs.end());
}

Object* Object::CreateByClassID(int classID, InstanceID instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRegistryEntry* entry = FindEntry(classID);
    // Null covers an unregistered id and a class without a factory; the check after the factory
    // call covers abstract classes, whose factory yields null.
    if (entry == nullptr || entry->factory == nullptr)
        return nullptr;
    Object* object = entry->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    // An instance id of 0 asks for a fresh one. With the map lock already held, the id is taken
    // and the object inserted step by step here instead of through AssignNewInstanceID.
    if (instanceID == 0)
    {
        if (mode != kCreateObjectLockHeld)
            return AssignNewInstanceID(object);
        object->m_InstanceID = TakeNextRuntimeInstanceID();
        InsertWithClassID(object);
        return object;
    }

    object->m_InstanceID = instanceID;
    object->SetClassIDBits(object->QueryClassID());
    // A mode other than these two leaves the object with its id set but does not insert it into
    // the map here.
    if (mode == kCreateObjectDefault)
        InsertIntoInstanceIDMapLocked(object);
    else if (mode == kCreateObjectLockHeld)
        InsertIntoInstanceIDMap(object);
    return object;
}
