#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/Object.h"

#include <cstdint>
#include <new>

// The conventions every internal call follows between a managed wrapper and the engine.

// The self check of an instance call on an engine-object wrapper: a null wrapper, or one whose
// engine object was destroyed, raises System.NullReferenceException with an empty message. There
// is no fallback by instance id.
template<class T> T* ScriptingObjectToNative(ScriptingObjectPtr wrapper)
{
    Object* native = ScriptingObjectGetCachedPtr(wrapper);
    if (native == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return static_cast<T*>(native);
}

// Handle wrappers (script classes that own a native structure that is not an engine object)
// keep the structure's pointer in their first field.
inline void** ScriptingHandleSlot(ScriptingObjectPtr wrapper)
{
    return reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + 16);
}

// The handle check: a null wrapper or pointer raises System.NullReferenceException "GetRef".
template<class T> T* ScriptingHandleToNative(ScriptingObjectPtr wrapper)
{
    void* native = wrapper != nullptr ? *ScriptingHandleSlot(wrapper) : nullptr;
    if (native == nullptr)
        RaiseNullReference("GetRef");
    return static_cast<T*>(native);
}

// The wrappers whose structure Init made and no cleanup has freed yet. The collector scans
// conservatively, so a few of them still look reachable when the program ends and are never
// finalized: ShutdownScriptingRuntime runs their cleanups once no finalizer can.
void TrackScriptingHandle(ScriptingObjectPtr wrapper, void (*cleanup)(ScriptingObjectPtr));
void ForgetScriptingHandle(ScriptingObjectPtr wrapper);
void CleanUpTrackedScriptingHandles();

// "Cleanup" (finalizer or Dispose): frees the structure and clears the pointer, so a second
// cleanup, or an accessor after it, finds nothing instead of freed memory.
template<class T> void ScriptingHandleCleanup(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return;
    ForgetScriptingHandle(wrapper);
    void** slot = ScriptingHandleSlot(wrapper);
    delete static_cast<T*>(*slot);
    *slot = nullptr;
}

// "Init": a new default structure stored into the wrapper.
template<class T> void ScriptingHandleInit(ScriptingObjectPtr wrapper)
{
    *ScriptingHandleSlot(wrapper) = new T();
    TrackScriptingHandle(wrapper, &ScriptingHandleCleanup<T>);
}

// The "Internal_Create" form: the script constructor made the wrapper and passes it in. The
// object is built (object memory label, 16-byte aligned), given a new instance id and Reset, then
// `initialize` (bool(T&)) runs any class-specific set-up; when it refuses, the object is
// destroyed at once and null is returned so the caller raises its exception with nothing left
// behind. Otherwise the wrapper is connected and the object wakes as one created from code.
template<class T, class Initialize> T* CreateObjectFromScript(ScriptingObjectPtr wrapper, Initialize initialize)
{
    void* memory = AllocateForNew(sizeof(T), kMemBaseObject, 16, __FILE__, __LINE__);
    T* object = nullptr;
    try
    {
        object = new (memory) T(kMemBaseObject, kCreateObjectDefault);
    }
    catch (...)
    {
        FreeLabeledNoThrow(memory, kMemBaseObject);
        throw;
    }
    Object::AssignNewInstanceID(object);
    object->Reset();
    if (!initialize(*object))
    {
        DestroyObjectNow(object);
        return nullptr;
    }
    ConnectManagedWrapper(wrapper, object);
    object->OnAfterLoad(kAwakeNewObject);
    return object;
}

template<class T> T* CreateObjectFromScript(ScriptingObjectPtr wrapper)
{
    return CreateObjectFromScript<T>(wrapper, [](T&) { return true; });
}

// Hands results to a caller's List<T>: System.ArgumentException "The results list cannot be
// null" for null; an items array shorter than the results is replaced by one of exactly their
// count, a long enough one reused (items past the count stay as they were); the size becomes the
// count and the version moves on. `elements` holds `count` values of `elementSize` bytes
// (references as pointers).
void FillScriptingList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, int elementSize,
    const void* elements, uint32_t count);

// A caller's List<T> as calls read it: its items array (elements 0 .. size - 1 are the list's),
// its size and the bytes of one element (0 without an array). Null or a size past the array
// reads as empty.
struct ScriptingListView
{
    ScriptingArrayPtr items = nullptr;
    uint32_t size = 0;
    int32_t elementSize = 0;
};
ScriptingListView GetScriptingListView(ScriptingObjectPtr list);
// FillScriptingList with the element class of the list's own items array. A list whose elements
// are not `elementSize` bytes raises System.ArgumentException "The list holds elements of another
// type" and is left as it was.
void FillScriptingListOfItsType(ScriptingObjectPtr list, int elementSize, const void* elements, uint32_t count);
