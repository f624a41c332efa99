#pragma once

#include "Game/Play/StartupPool.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace Game
{
// Reuses instances of prefabs instead of making and destroying them. Each pooled prefab has a
// first-in, first-out list of inactive instances; every instance handed out from a pooled prefab
// is remembered with its prefab until it comes back. Instances of a prefab without a pool are
// made and, when recycled, destroyed. The operations are class-wide and act on `Instance`.
struct ObjectPoolManager : RadirEngine::MonoBehaviour
{
    using GameObject = RadirEngine::GameObject;
    using Transform = RadirEngine::Transform;
    using GameObjectList = managed::List<GameObject*>;

    managed::Dictionary<GameObject*, GameObjectList*>* pooledObjects;
    managed::Dictionary<GameObject*, GameObject*>* spawnedObjects;
    int32_t startupPoolMode;
    managed::ArrayOf<StartupPool*>* startupPools;
    bool startupPoolsCreated;
    // The keys of `spawnedObjects` in the order they were spawned, which the list forms keep.
    GameObjectList* spawnedOrder;

    static inline ObjectPoolManager* instance = nullptr;
    // The recycle-all operations' one list, reused so that they allocate nothing.
    static inline GameObjectList* tempList = nullptr;

    static ObjectPoolManager* get_Instance();

    static void CreateStartupPools();
    static void CreatePool(GameObject* prefab, int32_t initialSize);

    static GameObject* Spawn(GameObject* prefab, Transform* parent, RadirEngine::Vector3 position,
        RadirEngine::Quaternion rotation);
    static GameObject* Spawn(GameObject* prefab, RadirEngine::Vector3 position, RadirEngine::Quaternion rotation);
    static GameObject* Spawn(GameObject* prefab, Transform* parent, RadirEngine::Vector3 position);
    static GameObject* Spawn(GameObject* prefab, RadirEngine::Vector3 position);
    static GameObject* Spawn(GameObject* prefab, Transform* parent);
    static GameObject* Spawn(GameObject* prefab);

    static void Recycle(GameObject* spawned);
    static void Recycle(GameObject* spawned, GameObject* prefab);
    static void RecycleAll(GameObject* prefab);
    static void RecycleAll();

    static bool IsSpawned(GameObject* candidate);
    static int32_t CountPooled(GameObject* prefab);
    static int32_t CountSpawned(GameObject* prefab);
    static int32_t CountAllPooled();
    static GameObjectList* GetPooled(GameObject* prefab, GameObjectList* list, bool appendToList);
    static GameObjectList* GetSpawned(GameObject* prefab, GameObjectList* list, bool appendToList);

    // The forms over any component type: its game object is the prefab or instance.
    template<class T> static T* Spawn(T* prefab, Transform* parent, RadirEngine::Vector3 position,
        RadirEngine::Quaternion rotation)
    {
        return SpawnOrNull(prefab, parent, position, rotation, true)->template GetComponent<T>();
    }
    template<class T> static T* Spawn(T* prefab, RadirEngine::Vector3 position, RadirEngine::Quaternion rotation)
    {
        return SpawnOrNull(prefab, nullptr, position, rotation, false)->template GetComponent<T>();
    }
    template<class T> static T* Spawn(T* prefab)
    {
        return Spawn(prefab, RadirEngine::Vector3::ZeroVector(), RadirEngine::Quaternion::get_identity());
    }
    template<class T> static managed::List<T*>* GetPooled(T* prefab, managed::List<T*>* list, bool appendToList)
    {
        return CollectComponents(GetPooled(GameObjectOf(prefab), nullptr, false), list, appendToList);
    }
    template<class T> static managed::List<T*>* GetSpawned(T* prefab, managed::List<T*>* list, bool appendToList)
    {
        return CollectComponents(GetSpawned(GameObjectOf(prefab), nullptr, false), list, appendToList);
    }

    // Raises System.NullReferenceException for a null component, as a call on it would.
    static GameObject* GameObjectOf(RadirEngine::Component* component);

    void Awake();
    void Start();

private:
    // `Instance` with its collections in place.
    static ObjectPoolManager* Ready();
    void CreateOwnStartupPools();
    void EnsureCollections();
    void CreateOwnPool(GameObject* prefab, int32_t initialSize);
    GameObject* SpawnInstance(GameObject* prefab, Transform* parent, RadirEngine::Vector3 position,
        RadirEngine::Quaternion rotation, bool hasParent);
    void RecycleInstance(GameObject* spawned, GameObject* prefab);
    void RecycleAllOf(GameObject* prefab, bool everyPrefab);

    template<class T> static GameObject* SpawnOrNull(T* prefab, Transform* parent, RadirEngine::Vector3 position,
        RadirEngine::Quaternion rotation, bool hasParent)
    {
        GameObject* prefabObject = GameObjectOf(prefab);
        return get_Instance()->SpawnInstance(prefabObject, parent, position, rotation, hasParent);
    }
    template<class T>
    static managed::List<T*>* CollectComponents(GameObjectList* objects, managed::List<T*>* list, bool appendToList)
    {
        if (list == nullptr)
            list = managed::List<T*>::New();
        else if (!appendToList)
            list->Clear();
        for (int32_t i = 0; i < objects->get_Count(); ++i)
            list->Add(objects->get_Item(i)->template GetComponent<T>());
        return list;
    }
};
RADIR_MANAGED_TYPE(ObjectPoolManager);

// The name of the game object that `Instance` makes when the scene has no manager.
inline constexpr const char* kObjectPoolManagerObjectName = "ObjectPoolManager";
} // namespace Game
