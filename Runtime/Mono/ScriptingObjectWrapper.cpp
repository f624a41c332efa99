/*
 * Connects engine objects with their managed counterparts. GetManagedWrapper returns the cached
 * wrapper or makes one and passes it to ConnectManagedWrapper, which settles under the instance-id
 * map lock which wrapper the object keeps. ClassIDFromManagedClass goes from a managed class to an
 * engine class id by looking up names along the base chain. The pinned-object helper stands apart
 * from these and keeps its object alive through a handle slot.
 */
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstring>

namespace
{
class InstanceIDMapLock
{
public:
    InstanceIDMapLock() { Object::LockInstanceIDMap(); }
    ~InstanceIDMapLock() { Object::UnlockInstanceIDMap(); }
    InstanceIDMapLock(const InstanceIDMapLock&) = delete;
    InstanceIDMapLock& operator=(const InstanceIDMapLock&) = delete;
};

// If a script class named Camera derives from MonoBehaviour while the engine class of that name
// does not, the two kinds differ and ClassIDFromManagedClass moves on to the base class.
bool IsScriptKind(ScriptingClassPtr klass, const CoreScriptingClasses& core)
{
    return (core.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, core.monoBehaviour))
        || (core.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, core.scriptableObject));
}
} // namespace

ScriptingObjectPtr GetManagedWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObjectPtr wrapper = object->GetManagedWrapper())
        return wrapper;
    if (object->GetClassID() == kMonoBehaviourClassID)
        return nullptr;
    ScriptingObjectPtr wrapper = ScriptingObjectNewForClassID(object->GetClassID());
    return wrapper != nullptr ? ConnectManagedWrapper(wrapper, object) : nullptr;
}

ScriptingObjectPtr GetManagedWrapperForInstanceID(InstanceID instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return GetManagedWrapper(DereferencePPtr(instanceID));
}

ScriptingObjectPtr ConnectManagedWrapper(ScriptingObjectPtr wrapper, Object* object)
{
    if (object == nullptr)
        return nullptr;
    InstanceIDMapLock lock;
    // Looked up again under the lock, because GetManagedWrapper made its new wrapper without
    // holding it. This comes before the null test, so a null wrapper still yields an existing one.
    if (ScriptingObjectPtr existing = object->GetManagedWrapper())
        return existing;
    if (wrapper == nullptr)
        return nullptr;
    ScriptingObjectSetCachedPtr(wrapper, object);
    ScriptingObjectSetInstanceID(wrapper, int32_t(object->GetInstanceID()));
    object->SetManagedWrapper(wrapper);
    return wrapper;
}

int ClassIDFromManagedClass(ScriptingClassPtr klass)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (core.object == nullptr)
        return -1;
    for (; klass != nullptr && ScriptingClassIsSubclassOf(klass, core.object); klass = ScriptingClassGetParent(klass))
    {
        const char* name = ScriptingClassGetName(klass);
        if (strcmp(name, "ScriptableObject") == 0 && strcmp(ScriptingClassGetNamespace(klass), "RadirEngine") == 0)
            name = "MonoBehaviour";
        int classID = Object::ClassIDOf(name);
        // A script class that shares a name with an engine class is not that class.
        if (classID != -1 && Object::IsDerivedFromClassID(classID, kMonoBehaviourClassID) != IsScriptKind(klass, core))
            classID = -1;
        if (classID != -1)
            return classID;
    }
    return -1;
}

ScriptingObjectPtr GetOrCreatePinnedManagedObject(ScriptingGCHandle* slot, ScriptingClassPtr klass)
{
    if (*slot != 0)
    {
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(*slot))
            return target;
        // The handle outlives its target, so it has to be freed before the slot is reused or it
        // would leak.
        ScriptingGCHandleFree(*slot);
        *slot = 0;
    }
    // The slot's address goes into the first field: a class without one cannot hold it.
    if (klass == nullptr || ScriptingClassGetInstanceSize(klass) < int32_t(16 + sizeof(void*)))
        return nullptr;
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    if (object == nullptr)
        return nullptr;
    *slot = ScriptingGCHandleNewPinned(object);
    // The first field starts 16 bytes into the object, so with 8-byte pointers the size check
    // above requires 24. The object keeps the slot's address, so the slot must not move while the
    // object uses it.
    ScriptingGCHandle** firstField = reinterpret_cast<ScriptingGCHandle**>(reinterpret_cast<char*>(object) + 16);
    *firstField = slot;
    return object;
}
