#pragma once

#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

class Object;
struct GCMarkingContext;
struct UnusedAssetCollection;
namespace managed
{
class Class;
}

// Frees every loaded object that nothing alive refers to: a mark-and-sweep pass over the
// instance-id map. Roots are scene components, objects whose hide flags hold 32, the global
// managers, what the marking hooks (GlobalCallbacks slot 7) hold and, with the flag, what the
// managed heap still reaches. Unmarked objects leave the registry at once; their memory is freed
// on the deletion thread.
//
// Threads: main thread only, while the loading thread waits, so no object appears meanwhile.
void UnloadUnusedAssets(bool includeManagedReferences);

// The marking primitive for hand-written reference lists and slot-7 hooks: marks the object of
// the id and queues it for scanning. Ids of 0, ids the collection does not track and ids already
// marked are ignored; nothing is ever loaded.
void GCMarkInstanceID(InstanceID instanceID, GCMarkingContext& context);

// The same before marking starts: the object is queued as a root instead.
void GCMarkRootInstanceID(InstanceID instanceID, UnusedAssetCollection& collection);

// What the collection needs from the scripting layer. The scripting bridge installs it; without
// it (or while it answers no wrapper class) the managed heap keeps nothing alive and script
// behaviours are scanned like any other object. Null entries are skipped.
struct UnusedAssetScriptingHooks
{
    // The managed class every engine-object wrapper derives from (that of class id 0), null
    // while no scripting runtime runs.
    managed::Class* (*getEngineObjectClass)();
    // The instance id a wrapper stands for, 0 for none.
    InstanceID (*getWrapperInstanceID)(ScriptingObjectPtr wrapper);
    // For script behaviours (class 114): the script asset they run, the managed enumerator of
    // each running coroutine, and the script's notification before the behaviour is unloaded.
    InstanceID (*getBehaviourScript)(Object& behaviour);
    void (*forEachCoroutineEnumerator)(
        Object& behaviour, void (*visit)(ScriptingObjectPtr enumerator, void* userData), void* userData);
    void (*notifyBeforeUnload)(Object& behaviour);
};

// Installs the hooks (the table must outlive its use); null removes them. Main thread.
void SetUnusedAssetScriptingHooks(const UnusedAssetScriptingHooks* hooks);
const UnusedAssetScriptingHooks* GetUnusedAssetScriptingHooks();
