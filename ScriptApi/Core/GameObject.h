#pragma once

#include "ScriptApi/Core/Component.h"

#include <cstdint>

namespace RadirEngine
{
// The script view of a native game object. All state lives on the native side; apart from the
// constructors and the component lists every member is an internal call.
struct GameObject : Object
{
    // The three constructors create and bind the native object before they return.
    void Construct();
    void ConstructNamed(managed::String* name);
    // The object stays when adding a component fails; a null type array raises
    // System.NullReferenceException after the object was made.
    void ConstructWithComponents(managed::String* name, managed::ArrayOf<managed::SystemType*>* components);
    static void Internal_CreateGameObject(GameObject* self, managed::String* name);

    Transform* get_transform();
    int32_t get_layer();
    void set_layer(int32_t layer);
    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    managed::String* get_tag();
    void set_tag(managed::String* tag);
    void SendMessage(managed::String* methodName, managed::Object* value,
        SendMessageOptions options = SendMessageOptions::RequireReceiver);
    static GameObject* Find(managed::String* name);

    Component* AddComponent(managed::SystemType* componentType) { return Internal_AddComponentWithType(componentType); }
    Component* Internal_AddComponentWithType(managed::SystemType* componentType);
    Component* GetComponent(managed::SystemType* type);
    void GetComponentFastPath(managed::SystemType* type, void* address);
    Component* GetComponentInChildren(managed::SystemType* type, bool includeInactive);
    Component* GetComponentInParent(managed::SystemType* type);
    // Flags in order: typed result, recursive, include inactive, towards parents; a result list
    // is filled instead of returning an array.
    managed::Array* GetComponentsInternal(managed::SystemType* type, bool useSearchTypeAsArrayReturnType,
        bool recursive, bool includeInactive, bool reverse, managed::Object* resultList);
    // The own components always include inactive ones; hierarchy searches pass the caller's flag.
    ComponentArray* GetComponents(managed::SystemType* type)
    {
        return CastToArrayOf<Component>(GetComponentsInternal(type, false, false, true, false, nullptr));
    }
    ComponentArray* GetComponentsInChildren(managed::SystemType* type, bool includeInactive)
    {
        return CastToArrayOf<Component>(GetComponentsInternal(type, false, true, includeInactive, false, nullptr));
    }
    ComponentArray* GetComponentsInParent(managed::SystemType* type, bool includeInactive)
    {
        return CastToArrayOf<Component>(GetComponentsInternal(type, false, true, includeInactive, true, nullptr));
    }

    template<class T> T* GetComponent()
    {
        FastPathResult slot;
        GetComponentFastPath(TypeObjectOf<T>(), &slot.end);
        // The native search finds only components deriving from the type: no cast.
        return static_cast<T*>(slot.result);
    }
    template<class T> T* GetComponentInChildren() { return GetComponentInChildren<T>(false); }
    template<class T> T* GetComponentInChildren(bool includeInactive)
    {
        return CastTo<T>(GetComponentInChildren(TypeObjectOf<T>(), includeInactive));
    }
    template<class T> managed::ArrayOf<T*>* GetComponents()
    {
        return CastToArrayOf<T>(GetComponentsInternal(TypeObjectOf<T>(), true, false, true, false, nullptr));
    }
    template<class T> void GetComponents(managed::List<T*>* results)
    {
        GetComponentsInternal(TypeObjectOf<T>(), false, false, true, false, results);
    }
    template<class T> managed::ArrayOf<T*>* GetComponentsInChildren(bool includeInactive)
    {
        return CastToArrayOf<T>(GetComponentsInternal(TypeObjectOf<T>(), true, true, includeInactive, false, nullptr));
    }
    template<class T> void GetComponentsInChildren(bool includeInactive, managed::List<T*>* results)
    {
        GetComponentsInternal(TypeObjectOf<T>(), true, true, includeInactive, false, results);
    }
    template<class T> managed::ArrayOf<T*>* GetComponentsInParent(bool includeInactive)
    {
        return CastToArrayOf<T>(GetComponentsInternal(TypeObjectOf<T>(), true, true, includeInactive, true, nullptr));
    }
    template<class T> void GetComponentsInParent(bool includeInactive, managed::List<T*>* results)
    {
        GetComponentsInternal(TypeObjectOf<T>(), true, true, includeInactive, true, results);
    }
    // Null, never an exception, when the added component is not a T.
    template<class T> T* AddComponent() { return AsType<T>(AddComponent(TypeObjectOf<T>())); }
};
RADIR_MANAGED_TYPE(GameObject);

// ---- Generic members of Component ------------------------------------------------------------

template<class T> T* Component::GetComponent()
{
    FastPathResult slot;
    GetComponentFastPath(TypeObjectOf<T>(), &slot.end);
    return static_cast<T*>(slot.result);
}

template<class T> T* Component::GetComponentInChildren(bool includeInactive)
{
    return CastTo<T>(GetComponentInChildren(TypeObjectOf<T>(), includeInactive));
}

template<class T> T* Component::GetComponentInParent()
{
    return CastTo<T>(GetComponentInParent(TypeObjectOf<T>()));
}

template<class T> managed::ArrayOf<T*>* Component::GetComponents()
{
    return RequireGameObject()->GetComponents<T>();
}

template<class T> void Component::GetComponents(managed::List<T*>* results)
{
    GetComponentsForListInternal(TypeObjectOf<T>(), results);
}

template<class T> managed::ArrayOf<T*>* Component::GetComponentsInChildren(bool includeInactive)
{
    return RequireGameObject()->GetComponentsInChildren<T>(includeInactive);
}

template<class T> void Component::GetComponentsInChildren(bool includeInactive, managed::List<T*>* results)
{
    RequireGameObject()->GetComponentsInChildren<T>(includeInactive, results);
}

template<class T> managed::ArrayOf<T*>* Component::GetComponentsInParent(bool includeInactive)
{
    return RequireGameObject()->GetComponentsInParent<T>(includeInactive);
}

template<class T> void Component::GetComponentsInParent(bool includeInactive, managed::List<T*>* results)
{
    RequireGameObject()->GetComponentsInParent<T>(includeInactive, results);
}
} // namespace RadirEngine
