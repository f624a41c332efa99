#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/Object.h"

#include <atomic>
#include <cstdint>

namespace RadirEngine
{
struct Component;
struct GameObject;
struct Transform;

// Passed with a message; the natives accept every value and act on none.
enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
};
RADIR_MANAGED_TYPE(SendMessageOptions);

using ComponentArray = managed::ArrayOf<Component*>;

// Everything that sits on a game object. Members either call their internal call or forward to
// the game object's member of the same name, fetching `gameObject` first (a null game object
// raises System.NullReferenceException before anything else). No fields of its own.
struct Component : Object
{
    Transform* get_transform();
    GameObject* get_gameObject();
    managed::String* get_tag();
    void set_tag(managed::String* tag);
    bool CompareTag(managed::String* tag);

    Component* GetComponent(managed::SystemType* type);
    Component* GetComponent(managed::String* type);
    // Writes the component found into the pointer-sized word just before `address`.
    void GetComponentFastPath(managed::SystemType* type, void* address);
    Component* GetComponentInChildren(managed::SystemType* type, bool includeInactive);
    Component* GetComponentInChildren(managed::SystemType* type) { return GetComponentInChildren(type, false); }
    Component* GetComponentInParent(managed::SystemType* type);
    ComponentArray* GetComponents(managed::SystemType* type);
    void GetComponents(managed::SystemType* type, managed::List<Component*>* results);
    ComponentArray* GetComponentsInChildren(managed::SystemType* type, bool includeInactive);
    ComponentArray* GetComponentsInChildren(managed::SystemType* type) { return GetComponentsInChildren(type, false); }
    ComponentArray* GetComponentsInParent(managed::SystemType* type, bool includeInactive);
    ComponentArray* GetComponentsInParent(managed::SystemType* type) { return GetComponentsInParent(type, false); }
    void GetComponentsForListInternal(managed::SystemType* searchType, managed::Object* resultList);
    // Changes whenever any game object's components change or a behaviour is switched on or off
    // (in itself or by its game object): kept search answers are right while it stays.
    static int32_t GetComponentChangeCount()
    {
        // The engine's counter is read in place: layout passes read it at every search.
        const std::atomic<uint32_t>* counter = s_ComponentChangeCounter.load(std::memory_order_relaxed);
        if (counter == nullptr) [[unlikely]]
            counter = FindComponentChangeCounter();
        return int32_t(counter->load(std::memory_order_relaxed));
    }
    // gameObject.activeInHierarchy in one engine call, without the game object's script object.
    bool IsGameObjectActiveInHierarchy();

    void SendMessageUpwards(managed::String* methodName, managed::Object* value, SendMessageOptions options);
    void SendMessage(managed::String* methodName, managed::Object* value, SendMessageOptions options);
    void BroadcastMessage(managed::String* methodName, managed::Object* value, SendMessageOptions options);
    // The shorter overloads: value null, options RequireReceiver.
    void SendMessageUpwards(managed::String* methodName, managed::Object* value)
    {
        SendMessageUpwards(methodName, value, SendMessageOptions::RequireReceiver);
    }
    void SendMessageUpwards(managed::String* methodName)
    {
        SendMessageUpwards(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    void SendMessageUpwards(managed::String* methodName, SendMessageOptions options)
    {
        SendMessageUpwards(methodName, nullptr, options);
    }
    void SendMessage(managed::String* methodName, managed::Object* value)
    {
        SendMessage(methodName, value, SendMessageOptions::RequireReceiver);
    }
    void SendMessage(managed::String* methodName) { SendMessage(methodName, nullptr, SendMessageOptions::RequireReceiver); }
    void SendMessage(managed::String* methodName, SendMessageOptions options) { SendMessage(methodName, nullptr, options); }
    void BroadcastMessage(managed::String* methodName, managed::Object* value)
    {
        BroadcastMessage(methodName, value, SendMessageOptions::RequireReceiver);
    }
    void BroadcastMessage(managed::String* methodName)
    {
        BroadcastMessage(methodName, nullptr, SendMessageOptions::RequireReceiver);
    }
    void BroadcastMessage(managed::String* methodName, SendMessageOptions options)
    {
        BroadcastMessage(methodName, nullptr, options);
    }

    // The generic forms (defined in GameObject.h, which this header includes at its end).
    template<class T> T* GetComponent();
    template<class T> T* GetComponentInChildren() { return GetComponentInChildren<T>(false); }
    template<class T> T* GetComponentInChildren(bool includeInactive);
    template<class T> T* GetComponentInParent();
    template<class T> managed::ArrayOf<T*>* GetComponents();
    template<class T> void GetComponents(managed::List<T*>* results);
    template<class T> managed::ArrayOf<T*>* GetComponentsInChildren() { return GetComponentsInChildren<T>(false); }
    template<class T> managed::ArrayOf<T*>* GetComponentsInChildren(bool includeInactive);
    template<class T> void GetComponentsInChildren(managed::List<T*>* results)
    {
        GetComponentsInChildren<T>(false, results);
    }
    template<class T> void GetComponentsInChildren(bool includeInactive, managed::List<T*>* results);
    template<class T> managed::ArrayOf<T*>* GetComponentsInParent() { return GetComponentsInParent<T>(false); }
    template<class T> managed::ArrayOf<T*>* GetComponentsInParent(bool includeInactive);
    template<class T> void GetComponentsInParent(bool includeInactive, managed::List<T*>* results);

    // `gameObject`, raising System.NullReferenceException when it is null.
    GameObject* RequireGameObject();

private:
    static const std::atomic<uint32_t>* FindComponentChangeCounter();
    static inline std::atomic<const std::atomic<uint32_t>*> s_ComponentChangeCounter {nullptr};
};
RADIR_MANAGED_TYPE(Component);

// The component a fast-path internal call writes: two zeroed words on the caller's stack, the
// native side writes the first, given the address of the second.
struct FastPathResult
{
    managed::Object* result = nullptr;
    void* end = nullptr;
};
} // namespace RadirEngine

#include "ScriptApi/Core/GameObject.h"
