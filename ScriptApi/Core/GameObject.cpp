/*
 * Carries game object calls from script classes to the native engine and registers the class with
 * the scripting runtime. Each wrapper names an internal call by its managed signature and passes
 * its arguments on unchanged, so no results or state are cached here. Construction runs through
 * one creation call, which has to come first because the other instance calls hand the same script
 * object to the native side. The array searches all meet in GetComponentsInternal, told apart by
 * its flags.
 */
#include "ScriptApi/Core/GameObject.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/Transform.h"

namespace RadirEngine
{
void GameObject::Construct()
{
    // A null name is the one sign the native side gets that the script supplied none.
    Internal_CreateGameObject(this, nullptr);
}

void GameObject::ConstructNamed(managed::String* name)
{
    Internal_CreateGameObject(this, name);
}

// Creates first, then adds the components in array order. With {A, B, C}, an exception while
// adding B leaves the object with A attached and C untried. An empty array gives the same result
// as ConstructNamed.
void GameObject::ConstructWithComponents(managed::String* name, managed::ArrayOf<managed::SystemType*>* components)
{
    Internal_CreateGameObject(this, name);
    // Checked by hand because GetLength below would otherwise be called through a null pointer,
    // which is undefined behaviour in C++ rather than a managed exception.
    if (components == nullptr)
        managed::RaiseNullReference();
    // The component returned by AddComponent is dropped, so a null result does not stop the loop;
    // only an exception does.
    for (uint32_t i = 0; i < components->GetLength(); ++i)
        AddComponent(components->Data()[i]);
}

// ---- Internal calls --------------------------------------------------------------------------

void GameObject::Internal_CreateGameObject(GameObject* self, managed::String* name)
{
    // The managed method is static, so the object being built appears as the first parameter in
    // the signature text. For instance methods such as get_layer() the text leaves the object out,
    // yet the function pointer type still takes it first. The cast is not checked against the text
    // by the C++ compiler, so both must be edited together.
    RADIR_INTERNAL_CALL(void (*)(GameObject*, managed::String*),
        "RadirEngine.GameObject::Internal_CreateGameObject(RadirEngine.GameObject,System.String)")(self, name);
}

Transform* GameObject::get_transform()
{
    return RADIR_INTERNAL_CALL(Transform * (*)(GameObject*), "RadirEngine.GameObject::get_transform()")(this);
}

int32_t GameObject::get_layer()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(GameObject*), "RadirEngine.GameObject::get_layer()")(this);
}

void GameObject::set_layer(int32_t layer)
{
    RADIR_INTERNAL_CALL(void (*)(GameObject*, int32_t), "RadirEngine.GameObject::set_layer(System.Int32)")(this, layer);
}

void GameObject::SetActive(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(GameObject*, bool), "RadirEngine.GameObject::SetActive(System.Boolean)")(this, value);
}

bool GameObject::get_activeSelf()
{
    return RADIR_INTERNAL_CALL(bool (*)(GameObject*), "RadirEngine.GameObject::get_activeSelf()")(this);
}

bool GameObject::get_activeInHierarchy()
{
    return RADIR_INTERNAL_CALL(bool (*)(GameObject*), "RadirEngine.GameObject::get_activeInHierarchy()")(this);
}

managed::String* GameObject::get_tag()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(GameObject*), "RadirEngine.GameObject::get_tag()")(this);
}

void GameObject::set_tag(managed::String* tag)
{
    RADIR_INTERNAL_CALL(void (*)(GameObject*, managed::String*), "RadirEngine.GameObject::set_tag(System.String)")(
        this, tag);
}

void GameObject::SendMessage(managed::String* methodName, managed::Object* value, SendMessageOptions options)
{
    RADIR_INTERNAL_CALL(void (*)(GameObject*, managed::String*, managed::Object*, SendMessageOptions),
        "RadirEngine.GameObject::SendMessage(System.String,System.Object,RadirEngine.SendMessageOptions)")(
        this, methodName, value, options);
}

// Static on both sides: no object is passed, and the name is the sole argument.
GameObject* GameObject::Find(managed::String* name)
{
    return RADIR_INTERNAL_CALL(GameObject * (*)(managed::String*), "RadirEngine.GameObject::Find(System.String)")(name);
}

Component* GameObject::Internal_AddComponentWithType(managed::SystemType* componentType)
{
    return RADIR_INTERNAL_CALL(Component * (*)(GameObject*, managed::SystemType*),
        "RadirEngine.GameObject::Internal_AddComponentWithType(System.Type)")(this, componentType);
}

Component* GameObject::GetComponent(managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(Component * (*)(GameObject*, managed::SystemType*),
        "RadirEngine.GameObject::GetComponent(System.Type)")(this, type);
}

// Returns nothing; the answer travels through memory. GetComponent<T>() passes &slot.end, so with
// 8-byte pointers the component lands 8 bytes lower, in slot.result. That word starts out null,
// which is what the caller reads if nothing is written. Passing the address of the result word
// itself would make the write hit whatever lies before it.
void GameObject::GetComponentFastPath(managed::SystemType* type, void* address)
{
    RADIR_INTERNAL_CALL(void (*)(GameObject*, managed::SystemType*, void*),
        "RadirEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)")(this, type, address);
}

Component* GameObject::GetComponentInChildren(managed::SystemType* type, bool includeInactive)
{
    return RADIR_INTERNAL_CALL(Component * (*)(GameObject*, managed::SystemType*, bool),
        "RadirEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)")(this, type, includeInactive);
}

Component* GameObject::GetComponentInParent(managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(Component * (*)(GameObject*, managed::SystemType*),
        "RadirEngine.GameObject::GetComponentInParent(System.Type)")(this, type);
}

// Four bools stand side by side, so swapping two still compiles and silently changes the search.
// As an example, GetComponentsInParent(type, true) arrives here as false, true, true, true, null:
// untyped result, recursive, inactive included, towards parents, no list. The callers that pass a
// list ignore the returned array.
managed::Array* GameObject::GetComponentsInternal(managed::SystemType* type, bool useSearchTypeAsArrayReturnType,
    bool recursive, bool includeInactive, bool reverse, managed::Object* resultList)
{
    return RADIR_INTERNAL_CALL(
        managed::Array * (*)(GameObject*, managed::SystemType*, bool, bool, bool, bool, managed::Object*),
        "RadirEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,"
        "System.Boolean,System.Object)")(
        this, type, useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse, resultList);
}

RADIR_MANAGED_CLASS(GameObject, Object, "RadirEngine", "GameObject")
{
    using ArraySearchInactive = ComponentArray* (GameObject::*)(managed::SystemType*, bool);
    // The three differently named C++ functions serve as the managed constructors and are told
    // apart by their parameter lists.
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructNamed);
    RADIR_CONSTRUCTOR(ConstructWithComponents);
    RADIR_METHOD(Internal_CreateGameObject).Private();
    RADIR_METHOD(get_transform);
    RADIR_METHOD(get_layer);
    RADIR_METHOD(set_layer);
    RADIR_METHOD(SetActive);
    RADIR_METHOD(get_activeSelf);
    RADIR_METHOD(get_activeInHierarchy);
    RADIR_METHOD(get_tag);
    RADIR_METHOD(set_tag);
    // A default argument is not part of a C++ function's type, so this registers the full
    // three-parameter form; the shorter call exists for C++ callers only.
    RADIR_METHOD(SendMessage);
    RADIR_METHOD(Find);
    // The name is shared with a template, so the cast selects the overload taking a System.Type.
    // The templates themselves are not registered.
    RADIR_METHOD_AS("AddComponent", static_cast<Component* (GameObject::*)(managed::SystemType*)>(&GameObject::AddComponent));
    RADIR_METHOD(Internal_AddComponentWithType).Private();
    RADIR_METHOD_AS("GetComponent", static_cast<Component* (GameObject::*)(managed::SystemType*)>(&GameObject::GetComponent));
    RADIR_METHOD(GetComponentFastPath).Private();
    RADIR_METHOD_AS("GetComponentInChildren",
        static_cast<Component* (GameObject::*)(managed::SystemType*, bool)>(&GameObject::GetComponentInChildren));
    RADIR_METHOD(GetComponentInParent);
    RADIR_METHOD(GetComponentsInternal).Private();
    RADIR_METHOD_AS("GetComponents",
        static_cast<ComponentArray* (GameObject::*)(managed::SystemType*)>(&GameObject::GetComponents));
    // The alias selects the (type, includeInactive) form from the overloads of each name; the
    // variants that fill a list stay C++ only.
    RADIR_METHOD_AS("GetComponentsInChildren", static_cast<ArraySearchInactive>(&GameObject::GetComponentsInChildren));
    RADIR_METHOD_AS("GetComponentsInParent", static_cast<ArraySearchInactive>(&GameObject::GetComponentsInParent));
}
} // namespace RadirEngine
