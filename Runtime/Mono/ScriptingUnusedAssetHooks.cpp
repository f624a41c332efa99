/*
 * Hands the unused-asset collection a table of callbacks into the scripting side, so that the
 * collection itself needs no scripting types. The callbacks taking a behaviour cast it unchecked:
 * the caller must pass a MonoBehaviour.
 */
#include "Runtime/Mono/ScriptingUnusedAssetHooks.h"

#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialization/UnloadUnusedAssets.h"

namespace
{
// Null until the runtime runs and the class tables are built, which leaves the managed heap out.
managed::Class* EngineObjectClass()
{
    if (!managed::Runtime::IsStarted())
        return nullptr;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(Object::kClassID) : nullptr;
}

InstanceID WrapperInstanceID(ScriptingObjectPtr wrapper)
{
    return InstanceID(ScriptingObjectGetInstanceID(wrapper));
}

InstanceID BehaviourScript(Object& behaviour)
{
    return static_cast<MonoBehaviour&>(behaviour).GetScript().GetInstanceID();
}

void ForEachCoroutineEnumerator(
    Object& behaviour, void (*visit)(ScriptingObjectPtr enumerator, void* userData), void* userData)
{
    List<Coroutine>& coroutines = static_cast<MonoBehaviour&>(behaviour).GetCoroutines();
    // The next node is read after the visit, so the visitor must not unlink or free the coroutine
    // it is given.
    for (ListNode<Coroutine>* node = coroutines.First(); node != coroutines.End(); node = node->GetNext())
        visit(node->GetOwner()->enumerator, userData);
}

void NotifyBeforeUnload(Object& behaviour)
{
    static_cast<MonoBehaviour&>(behaviour).WillUnloadScriptableObject();
}
} // namespace

void InstallUnusedAssetScriptingHooks()
{
    // Static because only its address is handed over, and it has to outlive this call.
    static const UnusedAssetScriptingHooks hooks = {
        &EngineObjectClass,
        &WrapperInstanceID,
        &BehaviourScript,
        &ForEachCoroutineEnumerator,
        &NotifyBeforeUnload,
    };
    SetUnusedAssetScriptingHooks(&hooks);
}
