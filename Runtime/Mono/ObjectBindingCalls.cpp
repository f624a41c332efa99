#include "Runtime/Mono/ObjectBindingCalls.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"

namespace
{
Object* NativeOfWrapper(ScriptingObjectPtr wrapper)
{
    Object* object = ScriptingObjectGetCachedPtr(wrapper);
    if (object == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return object;
}

// The object's wrapper, made and bound on first demand.
ScriptingObjectPtr WrapperOfNative(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObjectPtr wrapper = object->GetManagedWrapper())
        return wrapper;
    ScriptingObjectPtr wrapper = ScriptingObjectNewForClassID(object->GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    ScriptingObjectSetInstanceID(wrapper, int32_t(object->GetInstanceID()));
    ScriptingObjectSetCachedPtr(wrapper, object);
    object->SetManagedWrapper(wrapper);
    return wrapper;
}

// The engine class a script type stands for: its own, else its nearest engine base's; -1 for
// a type outside the engine's classes.
int EngineClassIDOfType(ScriptingClassPtr klass, bool* exact)
{
    MonoManager* manager = GetMonoManagerPtr();
    *exact = true;
    for (; klass != nullptr && manager != nullptr; klass = klass->GetParent())
    {
        const int classID = manager->LookupClassID(klass);
        if (classID >= 0)
            return classID;
        *exact = false;
    }
    return -1;
}

// The first component of the game object deriving from the script type, or null.
Radir::Component* FindComponentOfType(Radir::GameObject& gameObject, ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
        RaiseNullReference("(null)");
    bool exact = false;
    const int classID = EngineClassIDOfType(klass, &exact);
    if (classID < 0)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!Object::IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), classID))
            continue;
        Radir::Component* component = gameObject.GetComponentPtrAtIndex(i);
        ScriptingObjectPtr wrapper = exact ? nullptr : component->GetManagedWrapper();
        if (exact || (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass)))
            return component;
    }
    return nullptr;
}

// The fast path's result word ends at the given address.
void StoreFastPathResult(void* address, ScriptingObjectPtr result)
{
    *(static_cast<ScriptingObjectPtr*>(address) - 1) = result;
}

// A behaviour switches off itself; a game object switches off every behaviour it carries.
void DisableBehavioursOf(Object& object)
{
    if (Behaviour* behaviour = Object::DynamicCast<Behaviour>(&object))
    {
        behaviour->SetEnabled(false);
        return;
    }
    Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(&object);
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (Behaviour* behaviour = Object::DynamicCast<Behaviour>(gameObject->GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}

// Destruction works from the instance id, so a wrapper whose object is already gone is no error.
void ObjectBinding_Destroy(ScriptingObjectPtr wrapper, float delay)
{
    Object* object = wrapper != nullptr ? Object::IDToPointer(ScriptingObjectGetInstanceID(wrapper)) : nullptr;
    if (object == nullptr)
        return;
    if (delay <= 0.0f)
        DisableBehavioursOf(*object);
    DestroyObjectDelayed(object, delay);
}

void ObjectBinding_DestroyImmediate(ScriptingObjectPtr wrapper, bool /*allowDestroyingAssets*/)
{
    if (wrapper == nullptr)
        return;
    const int32_t instanceID = ScriptingObjectGetInstanceID(wrapper);
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
    {
        if (instanceID != 0)
            WriteLogEntry("Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                          "OnDisable or OnDestroy.",
                0, "", 0, kLogModeError, 0);
        return;
    }
    DestroyObjectWithChecks(object, false);
}

ScriptingStringPtr ObjectBinding_ToString(ScriptingObjectPtr wrapper)
{
    Object* object = ScriptingObjectGetCachedPtr(wrapper);
    if (object == nullptr)
        return ScriptingStringNew("null");
    return ScriptingStringNew(ObjectToString(object).c_str());
}

ScriptingStringPtr ObjectBinding_GetName(ScriptingObjectPtr wrapper)
{
    return ScriptingStringNew(NativeOfWrapper(wrapper)->GetName());
}

void ObjectBinding_SetName(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    NativeOfWrapper(wrapper)->SetName(ScriptingStringToUTF8(name).c_str());
}

ScriptingObjectPtr ObjectBinding_CloneSingle(ScriptingObjectPtr source)
{
    return WrapperOfNative(CloneObject(NativeOfWrapper(source)));
}

ScriptingObjectPtr ComponentBinding_GetTransform(ScriptingObjectPtr wrapper)
{
    auto& component = static_cast<Radir::Component&>(*NativeOfWrapper(wrapper));
    Radir::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseRadirException("The component is not attached to any game object!");
    return WrapperOfNative(gameObject->GetTransform());
}

ScriptingObjectPtr ComponentBinding_GetGameObject(ScriptingObjectPtr wrapper)
{
    return WrapperOfNative(static_cast<Radir::Component&>(*NativeOfWrapper(wrapper)).GetGameObjectPtr());
}

void ComponentBinding_GetComponentFastPath(ScriptingObjectPtr wrapper, ScriptingObjectPtr type, void* address)
{
    auto* component = static_cast<Radir::Component*>(ScriptingObjectGetCachedPtr(wrapper));
    if (component == nullptr)
    {
        StoreFastPathResult(address, nullptr);
        RaiseNullReferenceForObject(wrapper);
    }
    Radir::GameObject* gameObject = component->GetGameObjectPtr();
    StoreFastPathResult(
        address, gameObject != nullptr ? WrapperOfNative(FindComponentOfType(*gameObject, type)) : nullptr);
}

void GameObjectBinding_GetComponentFastPath(ScriptingObjectPtr wrapper, ScriptingObjectPtr type, void* address)
{
    auto* gameObject = static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(wrapper));
    if (gameObject == nullptr)
    {
        StoreFastPathResult(address, nullptr);
        RaiseNullReferenceForObject(wrapper);
    }
    StoreFastPathResult(address, WrapperOfNative(FindComponentOfType(*gameObject, type)));
}

void GameObjectBinding_CreateGameObject(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    Radir::GameObject* gameObject
        = CreateGameObjectForScript(name != nullptr ? ScriptingStringToUTF8(name).c_str() : nullptr);
    ScriptingObjectSetInstanceID(wrapper, int32_t(gameObject->GetInstanceID()));
    ScriptingObjectSetCachedPtr(wrapper, gameObject);
    gameObject->SetManagedWrapper(wrapper);
}
} // namespace

void RegisterObjectBindingCalls()
{
    ScriptingAddInternalCall("RadirEngine.Object::Destroy", reinterpret_cast<const void*>(&ObjectBinding_Destroy));
    ScriptingAddInternalCall(
        "RadirEngine.Object::DestroyObject", reinterpret_cast<const void*>(&ObjectBinding_Destroy));
    ScriptingAddInternalCall(
        "RadirEngine.Object::DestroyImmediate", reinterpret_cast<const void*>(&ObjectBinding_DestroyImmediate));
    ScriptingAddInternalCall("RadirEngine.Object::ToString", reinterpret_cast<const void*>(&ObjectBinding_ToString));
    ScriptingAddInternalCall("RadirEngine.Object::get_name", reinterpret_cast<const void*>(&ObjectBinding_GetName));
    ScriptingAddInternalCall("RadirEngine.Object::set_name", reinterpret_cast<const void*>(&ObjectBinding_SetName));
    ScriptingAddInternalCall(
        "RadirEngine.Object::Internal_CloneSingle", reinterpret_cast<const void*>(&ObjectBinding_CloneSingle));
    ScriptingAddInternalCall(
        "RadirEngine.Component::get_transform", reinterpret_cast<const void*>(&ComponentBinding_GetTransform));
    ScriptingAddInternalCall(
        "RadirEngine.Component::get_gameObject", reinterpret_cast<const void*>(&ComponentBinding_GetGameObject));
    ScriptingAddInternalCall("RadirEngine.Component::GetComponentFastPath",
        reinterpret_cast<const void*>(&ComponentBinding_GetComponentFastPath));
    ScriptingAddInternalCall("RadirEngine.GameObject::GetComponentFastPath",
        reinterpret_cast<const void*>(&GameObjectBinding_GetComponentFastPath));
    ScriptingAddInternalCall("RadirEngine.GameObject::Internal_CreateGameObject",
        reinterpret_cast<const void*>(&GameObjectBinding_CreateGameObject));
}
