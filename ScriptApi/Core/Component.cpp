/*
 * Gives a script component access to its game object and the components around it. Most type
 * searches and the tag property go through the script-side GameObject, which RequireGameObject
 * fetches anew for each call. The search by name, the list search, tag comparison and messages go
 * straight to the engine with the component itself as the first argument. The class registration
 * at the end lists each overload separately, since scripts see them under one name.
 */
#include "ScriptApi/Core/Component.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/Transform.h"

namespace RadirEngine
{
// Turns a missing game object into a managed null reference exception, so the callers below can
// use the result without a test of their own.
GameObject* Component::RequireGameObject()
{
    // An engine call each time; no game object is cached in the component.
    GameObject* gameObject = get_gameObject();
    if (gameObject == nullptr)
        managed::RaiseNullReference();
    return gameObject;
}

Component* Component::GetComponent(managed::SystemType* type)
{
    // The search starts from the game object, so it can also return this component itself if its
    // type matches.
    return RequireGameObject()->GetComponent(type);
}

Component* Component::GetComponentInChildren(managed::SystemType* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentInChildren(type, includeInactive);
}

Component* Component::GetComponentInParent(managed::SystemType* type)
{
    return RequireGameObject()->GetComponentInParent(type);
}

ComponentArray* Component::GetComponents(managed::SystemType* type)
{
    return RequireGameObject()->GetComponents(type);
}

// Unlike the array form, this one does not go through RequireGameObject, so the null check made
// there does not apply. The results go into the caller's list instead of a returned array.
void Component::GetComponents(managed::SystemType* type, managed::List<Component*>* results)
{
    GetComponentsForListInternal(type, results);
}

ComponentArray* Component::GetComponentsInChildren(managed::SystemType* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentsInChildren(type, includeInactive);
}

ComponentArray* Component::GetComponentsInParent(managed::SystemType* type, bool includeInactive)
{
    return RequireGameObject()->GetComponentsInParent(type, includeInactive);
}

// The tag belongs to the game object, so all components on one object report the same tag.
managed::String* Component::get_tag()
{
    return RequireGameObject()->get_tag();
}

void Component::set_tag(managed::String* tag)
{
    // Changes the tag for the whole game object, and so for its other components too.
    RequireGameObject()->set_tag(tag);
}

// ---- Internal calls --------------------------------------------------------------------------

Transform* Component::get_transform()
{
    return RADIR_INTERNAL_CALL(Transform * (*)(Component*), "RadirEngine.Component::get_transform()")(this);
}

// Hands a null from the engine on to the caller; code that needs an object should use
// RequireGameObject.
GameObject* Component::get_gameObject()
{
    return RADIR_INTERNAL_CALL(GameObject * (*)(Component*), "RadirEngine.Component::get_gameObject()")(this);
}

// The address is a raw pointer, spelled System.IntPtr in the script signature. It is passed on as
// it is, so the caller must supply memory that stays valid during the call.
void Component::GetComponentFastPath(managed::SystemType* type, void* address)
{
    RADIR_INTERNAL_CALL(void (*)(Component*, managed::SystemType*, void*),
        "RadirEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)")(this, type, address);
}

// Takes the type's name as a string and leaves the lookup to the engine, with no script type
// object involved.
Component* Component::GetComponent(managed::String* type)
{
    return RADIR_INTERNAL_CALL(Component * (*)(Component*, managed::String*),
        "RadirEngine.Component::GetComponent(System.String)")(this, type);
}

// The list travels as a plain System.Object, so its element type is not checked at this point; the
// public overload above fixes it as a list of components.
void Component::GetComponentsForListInternal(managed::SystemType* searchType, managed::Object* resultList)
{
    RADIR_INTERNAL_CALL(void (*)(Component*, managed::SystemType*, managed::Object*),
        "RadirEngine.Component::GetComponentsForListInternal(System.Type,System.Object)")(this, searchType, resultList);
}

// Asks the engine where its change counter lives and keeps that address. What is cached is the
// pointer, not a count, so later reads through it still see the current value.
const std::atomic<uint32_t>* Component::FindComponentChangeCounter()
{
    const std::atomic<uint32_t>* counter = RADIR_INTERNAL_CALL(const std::atomic<uint32_t>* (*)(),
        "RadirEngine.Component::INTERNAL_GetComponentChangeCounter()")();
    // Threads that get here together each ask the engine and store their own answer. The relaxed
    // store keeps the pointer write whole but puts no other memory in order.
    s_ComponentChangeCounter.store(counter, std::memory_order_relaxed);
    return counter;
}

// Answers with one engine call, without first fetching the script-side game object.
bool Component::IsGameObjectActiveInHierarchy()
{
    return RADIR_INTERNAL_CALL(
        bool (*)(Component*), "RadirEngine.Component::INTERNAL_IsGameObjectActiveInHierarchy()")(this);
}

// The comparison is made in the engine, so the tag does not have to be fetched as a managed string
// first, as it would be with get_tag.
bool Component::CompareTag(managed::String* tag)
{
    return RADIR_INTERNAL_CALL(bool (*)(Component*, managed::String*), "RadirEngine.Component::CompareTag(System.String)")(
        this, tag);
}

// The full form, with value and options. The parameter types in the string are part of the name,
// which is what tells overloads apart.
void Component::SendMessageUpwards(managed::String* methodName, managed::Object* value, SendMessageOptions options)
{
    RADIR_INTERNAL_CALL(void (*)(Component*, managed::String*, managed::Object*, SendMessageOptions),
        "RadirEngine.Component::SendMessageUpwards(System.String,System.Object,RadirEngine.SendMessageOptions)")(
        this, methodName, value, options);
}

// Has the same parameters as SendMessageUpwards, so only the method name in the string decides
// which engine function runs. A wrong name here would still compile.
void Component::SendMessage(managed::String* methodName, managed::Object* value, SendMessageOptions options)
{
    RADIR_INTERNAL_CALL(void (*)(Component*, managed::String*, managed::Object*, SendMessageOptions),
        "RadirEngine.Component::SendMessage(System.String,System.Object,RadirEngine.SendMessageOptions)")(
        this, methodName, value, options);
}

// Third of the message calls with this shape; a change to the shared parameters has to be made in
// all three, and in the registration macro below.
void Component::BroadcastMessage(managed::String* methodName, managed::Object* value, SendMessageOptions options)
{
    RADIR_INTERNAL_CALL(void (*)(Component*, managed::String*, managed::Object*, SendMessageOptions),
        "RadirEngine.Component::BroadcastMessage(System.String,System.Object,RadirEngine.SendMessageOptions)")(
        this, methodName, value, options);
}

// Registers the enum under the name that the message signatures above spell out.
RADIR_MANAGED_ENUM(SendMessageOptions, "RadirEngine", "SendMessageOptions")

#define RADIR_COMPONENT_MESSAGE_OVERLOADS(Name)                                                                        \
    RADIR_METHOD_AS(#Name,                                                                                             \
        static_cast<void (Component::*)(managed::String*, managed::Object*, SendMessageOptions)>(&Component::Name));   \
    RADIR_METHOD_AS(#Name, static_cast<void (Component::*)(managed::String*, managed::Object*)>(&Component::Name));    \
    RADIR_METHOD_AS(#Name, static_cast<void (Component::*)(managed::String*)>(&Component::Name));                      \
    RADIR_METHOD_AS(#Name, static_cast<void (Component::*)(managed::String*, SendMessageOptions)>(&Component::Name));

RADIR_MANAGED_CLASS(Component, Object, "RadirEngine", "Component")
{
    using TypeSearch = Component* (Component::*)(managed::SystemType*);
    using ArraySearch = ComponentArray* (Component::*)(managed::SystemType*);
    using ArraySearchInactive = ComponentArray* (Component::*)(managed::SystemType*, bool);
    RADIR_METHOD(get_transform);
    RADIR_METHOD(get_gameObject);
    RADIR_METHOD(get_tag);
    RADIR_METHOD(set_tag);
    RADIR_METHOD(CompareTag);
    // The function pointer aliases pick the overload by its parameters and result; without the
    // cast the method name would be ambiguous.
    RADIR_METHOD_AS("GetComponent", static_cast<TypeSearch>(&Component::GetComponent));
    RADIR_METHOD_AS("GetComponent", static_cast<Component* (Component::*)(managed::String*)>(&Component::GetComponent));
    // Private, so it is known to the runtime but not offered to script code as part of the class's
    // public face.
    RADIR_METHOD(GetComponentFastPath).Private();
    RADIR_METHOD_AS("GetComponentInChildren",
        static_cast<Component* (Component::*)(managed::SystemType*, bool)>(&Component::GetComponentInChildren));
    // The form without the inactive flag is registered as a method of its own, beside the one that
    // takes it.
    RADIR_METHOD_AS("GetComponentInChildren", static_cast<TypeSearch>(&Component::GetComponentInChildren));
    RADIR_METHOD_AS("GetComponentInParent", static_cast<TypeSearch>(&Component::GetComponentInParent));
    RADIR_METHOD_AS("GetComponents", static_cast<ArraySearch>(&Component::GetComponents));
    // Shares its script name with the array form above and differs in the extra list parameter and
    // the void result.
    RADIR_METHOD_AS("GetComponents",
        static_cast<void (Component::*)(managed::SystemType*, managed::List<Component*>*)>(&Component::GetComponents));
    RADIR_METHOD_AS("GetComponentsInChildren", static_cast<ArraySearchInactive>(&Component::GetComponentsInChildren));
    RADIR_METHOD_AS("GetComponentsInChildren", static_cast<ArraySearch>(&Component::GetComponentsInChildren));
    RADIR_METHOD_AS("GetComponentsInParent", static_cast<ArraySearchInactive>(&Component::GetComponentsInParent));
    RADIR_METHOD_AS("GetComponentsInParent", static_cast<ArraySearch>(&Component::GetComponentsInParent));
    RADIR_METHOD(GetComponentsForListInternal).Private();
    RADIR_METHOD(GetComponentChangeCount).Private();
    // Each of these lines registers four overloads: name with value and options, name with value,
    // name alone, and name with options. The three lines together add twelve methods, and the
    // macro is undefined again afterwards.
    RADIR_COMPONENT_MESSAGE_OVERLOADS(SendMessageUpwards)
    RADIR_COMPONENT_MESSAGE_OVERLOADS(SendMessage)
    RADIR_COMPONENT_MESSAGE_OVERLOADS(BroadcastMessage)
}
#undef RADIR_COMPONENT_MESSAGE_OVERLOADS
} // namespace RadirEngine
