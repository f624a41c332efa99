#include "Runtime/Mono/ObjectBindingCalls.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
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
// Whether a script type stands exactly for an engine class (not for a script class on one).
bool IsEngineWrapperClass(ScriptingClassPtr klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr && manager->LookupClassID(klass) >= 0;
}

// The first component of the game object deriving from the script type, or null.
Radir::Component* FindComponentOfType(Radir::GameObject& gameObject, ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
        RaiseNullReference("(null)");
    const int classID = ClassIDFromManagedClass(klass);
    if (classID < 0)
        return nullptr;
    const bool exact = IsEngineWrapperClass(klass);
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
    return ScriptingStringNew(ScriptingObjectToNative<Object>(wrapper)->GetName());
}

void ObjectBinding_SetName(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    ScriptingObjectToNative<Object>(wrapper)->SetName(ScriptingStringToUTF8(name).c_str());
}

ScriptingObjectPtr ObjectBinding_CloneSingle(ScriptingObjectPtr source)
{
    return GetManagedWrapper(CloneObject(ScriptingObjectToNative<Object>(source)));
}

ScriptingObjectPtr ComponentBinding_GetTransform(ScriptingObjectPtr wrapper)
{
    auto& component = static_cast<Radir::Component&>(*ScriptingObjectToNative<Object>(wrapper));
    Radir::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseRadirException("The component is not attached to any game object!");
    return GetManagedWrapper(gameObject->GetTransform());
}

ScriptingObjectPtr ComponentBinding_GetGameObject(ScriptingObjectPtr wrapper)
{
    return GetManagedWrapper(static_cast<Radir::Component&>(*ScriptingObjectToNative<Object>(wrapper)).GetGameObjectPtr());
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
        address, gameObject != nullptr ? GetManagedWrapper(FindComponentOfType(*gameObject, type)) : nullptr);
}

void GameObjectBinding_GetComponentFastPath(ScriptingObjectPtr wrapper, ScriptingObjectPtr type, void* address)
{
    auto* gameObject = static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(wrapper));
    if (gameObject == nullptr)
    {
        StoreFastPathResult(address, nullptr);
        RaiseNullReferenceForObject(wrapper);
    }
    StoreFastPathResult(address, GetManagedWrapper(FindComponentOfType(*gameObject, type)));
}

void GameObjectBinding_CreateGameObject(ScriptingObjectPtr wrapper, ScriptingStringPtr name)
{
    Radir::GameObject* gameObject
        = CreateGameObjectForScript(name != nullptr ? ScriptingStringToUTF8(name).c_str() : nullptr);
    ConnectManagedWrapper(wrapper, gameObject);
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
