#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <atomic>
#include <cstdint>

class Object;

// The script methods the engine may call, by slot. Slots 21-27 belong to the animator module.
enum ScriptMethodSlot : int
{
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    kScriptStart = 4,
    kScriptMain = 5,
    kScriptOnRenderObject = 6,
    kScriptOnEnable = 7,
    kScriptOnDisable = 8,
    kScriptOnDisableInternal = 9,
    kScriptCoroutineStart = 10,
    kScriptCoroutineMain = 11,
    kScriptOnRenderImage = 12,
    kScriptOnDrawGizmos = 13,
    kScriptOnGUI = 14,
    kScriptOnValidate = 15,
    kScriptOnSerializeNetworkView = 16,
    kScriptOnNetworkInstantiate = 17,
    kScriptOnDestroy = 18,
    kScriptOnAudioFilterRead = 19,
    kScriptOnDidApplyAnimationProperties = 20,
    kScriptMethodSlotCount = 28,
};

// What a script class is to the engine; 0 and 1 are usable, the rest say why not.
enum ScriptKind : int
{
    kScriptKindUnresolved = -1,
    kScriptKindMonoBehaviour = 0,
    kScriptKindScriptableObject = 1,
    kScriptKindNotDerived = -2,
    kScriptKindAbstract = -4,
    kScriptKindGeneric = -6,
    kScriptKindMissing = -7,
};

// One per script class, shared by reference count between its MonoScript and every behaviour of
// that class and registered under its key in the scripting manager: the class, its kind and the
// table that answers in one load whether the class implements a slot (entries below 28) or a
// native message m (entry 28 + m).
struct MonoScriptCache
{
    std::atomic<int32_t> refCount {1};
    ScriptingClassPtr klass = nullptr;
    dynamic_array<ScriptingMethod> methods {kMemDynamicArray};
    int32_t scriptType = kScriptKindUnresolved;
    uint32_t key = 0;
    bool isStateMachineBehaviour = false;
    bool isSharedBetweenAnimators = false;
    void* serializationCommands = nullptr;

    bool IsValid() const { return scriptType == kScriptKindMonoBehaviour || scriptType == kScriptKindScriptableObject; }
    ScriptingMethodPtr GetMethod(int index) const
    {
        return size_t(index) < methods.size() ? methods[size_t(index)].method : nullptr;
    }
};

// A slot's own parameter check: the method when accepted, null (with the reason logged) otherwise.
using ScriptMethodCheck = ScriptingMethodPtr (*)(
    ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester);
// Fills a slot of the name table; start-up only, before any cache is built.
void RegisterScriptMethodSlot(int slot, ScriptMethodCheck check, const char* name);
// Called with each RPC-attributed method name while a cache is built; null removes it.
void SetRPCRegistrationCallback(void (*callback)(const char* methodName));

// "%s:%s:%s" of image, namespace and nested name (or "ClassNotFound") hashed with seed 0xd00dd00d.
uint32_t ScriptCacheKey(ScriptingClassPtr klass);
// The registered cache of the class, or a new one built for it; the caller retains it.
MonoScriptCache* AcquireScriptCache(ScriptingClassPtr klass, const Object* requester);
void RetainScriptCache(MonoScriptCache* cache);
// Null-safe; the last release unregisters and frees the cache.
void ReleaseScriptCache(MonoScriptCache* cache);
// The registry's reference, dropped when the registry goes away first.
void DropRegistryReference(MonoScriptCache* cache);
// The warning a behaviour logs when it binds an invalid kind; empty for valid kinds.
CoreString GetScriptKindWarning(int kind, const char* className);

// The shared parameter check of the slots that take parameters.
ScriptingMethodPtr CheckScriptMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass,
    const ScriptingClassPtr* expected, int count, const Object* requester);
