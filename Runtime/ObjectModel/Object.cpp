#include "Runtime/ObjectModel/Object.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Utilities/MemoryPool.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/PersistentManagerHooks.h"

#include <atomic>
#include <new>

InstanceIDMap* Object::s_InstanceIDMap = nullptr;

namespace
{
// Guards every write of the instance-id map and every lookup made off the main thread. Taken
// after the persistent manager's main and integration mutexes when nested.
Mutex gInstanceIDMapMutex;

// Run-time ids are handed out downwards from here; the first taken is -12.
constexpr InstanceID kInitialRuntimeInstanceID = -10;
// Ids above this stay reserved for the objects made during start-up.
constexpr InstanceID kLowRuntimeInstanceIDLimit = -10000;
// Atomic because the loading thread may take an id under the map lock while the main thread
// takes scene handles without it.
std::atomic<InstanceID> gRuntimeInstanceIDCounter {kInitialRuntimeInstanceID};

int gImmediateDestroyForbidden = 0;

// Listener entries of every object's event list. Main thread only.
MemoryPool* gEventPool = nullptr;

MemoryPool& GetEventPool()
{
    if (gEventPool == nullptr)
    {
        void* memory = AllocateForNew(sizeof(MemoryPool), kMemPoolAlloc, alignof(MemoryPool), __FILE__, __LINE__);
        gEventPool = new (memory) MemoryPool(false, "EventManager", sizeof(ObjectEventList), 4096, kMemPoolAlloc, 16);
    }
    return *gEventPool;
}

void CreateEventPool(void*)
{
    GetEventPool();
}

void DestroyEventPool(void*)
{
    if (gEventPool == nullptr)
        return;
    gEventPool->~MemoryPool();
    FreeLabeled(gEventPool, kMemPoolAlloc);
    gEventPool = nullptr;
}

void InitializeObjectState(void*)
{
    Object::StaticInitialize();
}

void DestroyObjectState(void*)
{
    Object::StaticDestroy();
}

const StartupShutdownRegistration gEventPoolRegistration(&CreateEventPool, &DestroyEventPool, 0);
const StartupShutdownRegistration gObjectStateRegistration(&InitializeObjectState, &DestroyObjectState, 0);

bool IsReservedMapKey(InstanceID instanceID)
{
    return instanceID == InstanceIDMap::kEmptyKey || instanceID == InstanceIDMap::kDeletedKey;
}
} // namespace

Object::Object(MemoryLabel label, ObjectCreationMode /*mode*/)
    : m_InstanceID(0)
    , m_Flags(uint32_t(label) & kMemoryLabelMask)
    , m_EventList(nullptr)
    , m_WrapperHandle(0)
    , m_Wrapper(nullptr)
{
}

Object::~Object() = default;

void Object::SetHideFlags(int flags)
{
    m_Flags &= ~(kHideFlagsMask << kHideFlagsShift);
    m_Flags |= (uint32_t(flags) & kHideFlagsMask) << kHideFlagsShift;
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~kPersistentBit;
}

void Object::SetClassIDBits(int classID)
{
    m_Flags &= ~(kClassIDMask << kClassIDShift);
    m_Flags |= (uint32_t(classID) & kClassIDMask) << kClassIDShift;
}

const char* Object::GetClassName() const
{
    return ClassNameOf(GetClassID());
}

void Object::SetManagedWrapper(ScriptingObjectPtr wrapper)
{
    const ScriptingWrapperBinding* binding = GetScriptingWrapperBinding();
    if (wrapper != nullptr)
    {
        // A second wrapper replaces the first; its pin would otherwise keep it alive for good.
        if (m_WrapperHandle != 0 && binding != nullptr)
            binding->freeHandle(m_WrapperHandle);
        m_Wrapper = wrapper;
        m_WrapperHandle = binding != nullptr ? binding->newPinnedHandle(wrapper) : 0;
        return;
    }
    if (binding != nullptr)
    {
        if (m_Wrapper != nullptr)
            binding->setCachedPtr(m_Wrapper, nullptr);
        if (m_WrapperHandle != 0)
            binding->freeHandle(m_WrapperHandle);
    }
    m_Wrapper = nullptr;
    m_WrapperHandle = 0;
}

// ---- Events -------------------------------------------------------------------------------

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEventList* entry = static_cast<ObjectEventList*>(GetEventPool().Allocate());
    if (entry == nullptr)
        return;
    entry->userData = userData;
    entry->next = m_EventList;
    entry->callback = callback;
    m_EventList = entry;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    for (ObjectEventList** link = &m_EventList; *link != nullptr; link = &(*link)->next)
    {
        ObjectEventList* entry = *link;
        if (entry->callback != callback || entry->userData != userData)
            continue;
        *link = entry->next;
        GetEventPool().Deallocate(entry);
        return;
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventList* entry = m_EventList; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void Object::InvokeEvent(int eventType)
{
    // The successor is read first so that a listener may remove itself while it is called.
    ObjectEventList* entry = m_EventList;
    while (entry != nullptr)
    {
        ObjectEventList* next = entry->next;
        entry->callback(entry->userData, this, eventType);
        entry = next;
    }
}

// ---- Identity and the instance-id map ----------------------------------------------------

Object* Object::AssignNewInstanceID(Object* object)
{
    Mutex::ScopedLock lock(gInstanceIDMapMutex);
    object->m_InstanceID = TakeNextRuntimeInstanceID();
    object->SetClassIDBits(object->QueryClassID());
    InsertIntoInstanceIDMap(object);
    return object;
}

InstanceID Object::TakeNextRuntimeInstanceID()
{
    return gRuntimeInstanceIDCounter.fetch_sub(2, std::memory_order_relaxed) - 2;
}

void Object::InsertIntoInstanceIDMap(Object* object)
{
    // 0 is no object, and the two marker keys would corrupt the table.
    const InstanceID instanceID = object->m_InstanceID;
    if (instanceID == 0 || IsReservedMapKey(instanceID))
        return;
    s_InstanceIDMap->insert(InstanceIDMap::value_type(instanceID, object));
}

void Object::InsertIntoInstanceIDMapLocked(Object* object)
{
    Mutex::ScopedLock lock(gInstanceIDMapMutex);
    InsertIntoInstanceIDMap(object);
}

void Object::InsertWithClassID(Object* object)
{
    // An object made on the loading thread got its bits when it was made, before it was handed
    // over; that thread may still read them through a reference while this one registers the
    // object, so bits that already hold the class are not written again.
    const int classID = object->QueryClassID();
    if (uint32_t(object->GetClassID()) != (uint32_t(classID) & kClassIDMask))
        object->SetClassIDBits(classID);
    InsertIntoInstanceIDMap(object);
}

void Object::SkipLowRuntimeInstanceIDs()
{
    InstanceID current = gRuntimeInstanceIDCounter.load(std::memory_order_relaxed);
    while (current > kLowRuntimeInstanceIDLimit
        && !gRuntimeInstanceIDCounter.compare_exchange_weak(current, kLowRuntimeInstanceIDLimit))
    {
    }
}

Object* Object::FindByInstanceIDThreadSafe(InstanceID instanceID, int flags)
{
    if ((flags & kFindThreadSafe) == 0)
        return DereferencePPtr(instanceID);
    if (instanceID == 0)
        return nullptr;
    {
        Mutex::ScopedLock lock(gInstanceIDMapMutex);
        if (Object* object = s_InstanceIDMap->Lookup(instanceID))
            return object;
    }
    // Asked after the map lock is released: the persistent manager's mutexes come first in the
    // lock order.
    const PersistentManagerHooks* hooks = GetPersistentManagerHooks();
    return hooks != nullptr ? hooks->findThreadedObject(instanceID) : nullptr;
}

void Object::RemoveLoadedInstanceIDs(InstanceID* instanceIDs, int count)
{
    Mutex::ScopedLock lock(gInstanceIDMapMutex);
    for (int i = 0; i < count; ++i)
    {
        if (instanceIDs[i] != 0 && s_InstanceIDMap->Lookup(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

Object* Object::IDToPointer(InstanceID instanceID)
{
    // A null reference touches no map: objects being read on the loading thread resolve theirs.
    if (instanceID == 0)
        return nullptr;
    return s_InstanceIDMap->Lookup(instanceID);
}

void Object::LockInstanceIDMap()
{
    gInstanceIDMapMutex.Lock();
}

void Object::UnlockInstanceIDMap()
{
    gInstanceIDMapMutex.Unlock();
}

bool DoesObjectWithInstanceIDExist(InstanceID instanceID)
{
    if (instanceID == 0)
        return false;
    if (Object::IDToPointer(instanceID) != nullptr)
        return true;
    const PersistentManagerHooks* hooks = GetPersistentManagerHooks();
    return hooks != nullptr && hooks->isObjectAvailable(instanceID);
}

// ---- Destruction --------------------------------------------------------------------------

// Order matters: listeners of the destroy event still see the id and class; the class's own
// clean-up runs once no lookup can reach the object any more.
void Object::CleanupBeforeDelete(Object* object)
{
    if (object->m_EventList != nullptr)
    {
        object->InvokeEvent(kObjectEventWillDestroy);
        MemoryPool& pool = GetEventPool();
        for (ObjectEventList* entry = object->m_EventList; entry != nullptr;)
        {
            ObjectEventList* next = entry->next;
            pool.Deallocate(entry);
            entry = next;
        }
        object->m_EventList = nullptr;
    }

    // Only its own entry: an unregistered object may carry an id that another object holds.
    InstanceIDMap::iterator found = s_InstanceIDMap->find(object->m_InstanceID);
    if (found != s_InstanceIDMap->end() && found->second == object)
        s_InstanceIDMap->erase(found);

    object->CleanupBeforeDestroy();
    object->m_InstanceID = 0;

    // The wrapper keeps its instance id: scripts still compare and hash a destroyed object by it,
    // and only its native pointer tells that the object is gone.
    if (object->m_Wrapper != nullptr)
        object->SetManagedWrapper(nullptr);
}

void Object::DeleteObjectInternal(Object* object)
{
    CleanupBeforeDelete(object);
    DeleteAfterCleanup(object);
}

void Object::DeleteAfterCleanup(Object* object)
{
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    FreeLabeled(object, label);
}

void DestroyObjectNow(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        if (const PersistentManagerHooks* hooks = GetPersistentManagerHooks())
            hooks->detachObjectFromFile(object->GetInstanceID(), true);
    }
    Mutex::ScopedLock lock(gInstanceIDMapMutex);
    Object::DeleteObjectInternal(object);
}

void DestroyObjectByInstanceID(InstanceID instanceID)
{
    if (instanceID == 0)
        return;
    if (const PersistentManagerHooks* hooks = GetPersistentManagerHooks())
        hooks->detachObjectFromFile(instanceID, false);
    DeleteObjectUnderLock(Object::IDToPointer(instanceID));
}

void DeleteObjectUnderLock(Object* object)
{
    if (object == nullptr)
        return;
    Mutex::ScopedLock lock(gInstanceIDMapMutex);
    Object::DeleteObjectInternal(object);
}

void SetImmediateDestroyForbidden(int forbidden)
{
    gImmediateDestroyForbidden = forbidden;
}

int IsImmediateDestroyForbidden()
{
    return gImmediateDestroyForbidden;
}

// ---- Process-wide state -----------------------------------------------------------------

void Object::StaticInitialize()
{
    if (s_InstanceIDMap != nullptr)
        return;
    CreateClassRegistry();
    void* memory = AllocateForNew(sizeof(InstanceIDMap), kMemBaseObject, alignof(InstanceIDMap), __FILE__, __LINE__);
    s_InstanceIDMap = new (memory) InstanceIDMap(InstanceIDMap::kInitialBucketCount);
    // A fresh map holds no ids, so numbering starts over.
    gRuntimeInstanceIDCounter.store(kInitialRuntimeInstanceID, std::memory_order_relaxed);
}

void Object::StaticDestroy()
{
    if (s_InstanceIDMap != nullptr)
    {
        s_InstanceIDMap->~InstanceIDMap();
        FreeLabeled(s_InstanceIDMap, kMemBaseObject);
        s_InstanceIDMap = nullptr;
    }
    DestroyClassRegistry();
}
