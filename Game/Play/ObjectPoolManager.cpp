/*
 * Keeps inactive instances of registered prefabs for reuse, so that spawning can avoid
 * instantiating. The static methods find or create the single manager and work on its collections.
 * CreatePool registers a prefab; Spawn takes an instance from its pool, or makes one, and records
 * it as spawned; Recycle undoes the record and puts the instance back. A prefab must be registered
 * before spawning for its instances to be tracked at all. Spawned instances are held twice, in a
 * dictionary that gives their prefab and in a list that keeps spawn order, and the two must change
 * together.
 */
#include "Game/Play/ObjectPoolManager.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game
{
namespace
{
using RadirEngine::GameObject;
using RadirEngine::Object;
using RadirEngine::Quaternion;
using RadirEngine::Transform;
using RadirEngine::Vector3;

// With a value outside these two, neither Awake nor Start creates the startup pools, and they wait
// for a call to CreateStartupPools.
enum StartupPoolMode : int32_t
{
    kCreateOnAwake = 0,
    kCreateOnStart = 1,
};

// Unlike a plain comparison with nullptr, this is also false for an object the engine has already
// destroyed.
bool IsLive(Object* object)
{
    return Object::op_Implicit(object);
}

// The caller's list (cleared unless appending), or a new one.
ObjectPoolManager::GameObjectList* PrepareList(ObjectPoolManager::GameObjectList* list, bool appendToList)
{
    if (list == nullptr)
        return ObjectPoolManager::GameObjectList::New();
    if (!appendToList)
        list->Clear();
    return list;
}

// The parent is set first, because position and rotation are local and must be relative to the new
// parent. hasParent separates a null parent, which moves the instance to the scene root, from no
// parent given, which leaves it under its current one. The scale is not touched.
void PlaceLocally(GameObject* spawned, Transform* parent, Vector3 position, Quaternion rotation, bool hasParent)
{
    Transform* transform = spawned->get_transform();
    if (hasParent)
        transform->SetParent(parent, false);
    transform->set_localPosition(position);
    transform->set_localRotation(rotation);
}
} // namespace

// Tries the cached manager, then one already in the scene, and only then builds a new one. The
// cache is tested for life rather than for null, so a manager destroyed with its scene is replaced
// on the next call.
ObjectPoolManager* ObjectPoolManager::get_Instance()
{
    if (IsLive(instance))
        return instance;
    instance = Object::FindObjectOfType<ObjectPoolManager>();
    if (IsLive(instance))
        return instance;
    auto* holder = managed::New<GameObject>();
    holder->set_name(managed::String::NewFromUTF8(kObjectPoolManagerObjectName));
    Transform* transform = holder->get_transform();
    transform->set_localPosition(Vector3::ZeroVector());
    transform->set_localRotation(Quaternion::get_identity());
    transform->set_localScale(Vector3::OneVector());
    instance = holder->AddComponent<ObjectPoolManager>();
    return instance;
}

void ObjectPoolManager::Awake()
{
    // The manager whose Awake ran last becomes the instance, replacing one cached earlier.
    instance = this;
    EnsureCollections();
    if (startupPoolMode == kCreateOnAwake)
        CreateOwnStartupPools();
}

void ObjectPoolManager::Start()
{
    if (startupPoolMode == kCreateOnStart)
        CreateOwnStartupPools();
}

// A manager made by code, or one whose Awake has not run, still has its collections on first use.
void ObjectPoolManager::EnsureCollections()
{
    if (pooledObjects == nullptr)
        pooledObjects = managed::Dictionary<GameObject*, GameObjectList*>::New();
    if (spawnedObjects == nullptr)
        spawnedObjects = managed::Dictionary<GameObject*, GameObject*>::New();
    if (spawnedOrder == nullptr)
        spawnedOrder = GameObjectList::New();
}

// For static methods that read the collections directly. Those that hand over to an instance
// method can use get_Instance, since the instance methods that need the collections ensure them
// themselves.
ObjectPoolManager* ObjectPoolManager::Ready()
{
    ObjectPoolManager* manager = get_Instance();
    manager->EnsureCollections();
    return manager;
}

void ObjectPoolManager::CreateStartupPools()
{
    get_Instance()->CreateOwnStartupPools();
}

void ObjectPoolManager::CreateOwnStartupPools()
{
    if (startupPoolsCreated)
        return;
    // The flag belongs to the manager and makes this a one-time step, so an explicit
    // CreateStartupPools followed by Awake or Start does not repeat it.
    startupPoolsCreated = true;
    if (startupPools == nullptr)
        return;
    for (uint32_t i = 0; i < startupPools->GetLength(); ++i)
    {
        const StartupPool* pool = startupPools->Data()[i];
        // If two entries name the same prefab, the first one's size counts, as CreateOwnPool
        // ignores a prefab that is already registered.
        if (pool != nullptr)
            CreateOwnPool(pool->prefab, pool->size);
    }
}

void ObjectPoolManager::CreatePool(GameObject* prefab, int32_t initialSize)
{
    get_Instance()->CreateOwnPool(prefab, initialSize);
}

// A second call for the same prefab does not enlarge its pool. A size of zero or less still
// registers the prefab with an empty pool, which is enough for its instances to be tracked and
// reused.
void ObjectPoolManager::CreateOwnPool(GameObject* prefab, int32_t initialSize)
{
    EnsureCollections();
    if (prefab == nullptr || pooledObjects->ContainsKey(prefab))
        return;
    GameObjectList* pool = GameObjectList::New();
    pooledObjects->Add(prefab, pool);
    Transform* parent = get_transform();
    while (pool->get_Count() < initialSize)
    {
        GameObject* made = Object::Instantiate<GameObject>(prefab);
        made->SetActive(false);
        made->get_transform()->SetParent(parent, false);
        pool->Add(made);
    }
}

// Every Spawn overload ends here. A prefab with no pool gets a plain, untracked instance:
// IsSpawned is false for it, and Recycle destroys it instead of pooling it.
GameObject* ObjectPoolManager::SpawnInstance(
    GameObject* prefab, Transform* parent, Vector3 position, Quaternion rotation, bool hasParent)
{
    EnsureCollections();
    GameObjectList* pool = nullptr;
    if (prefab == nullptr || !pooledObjects->TryGetValue(prefab, pool))
    {
        GameObject* made = Object::Instantiate<GameObject>(prefab);
        PlaceLocally(made, parent, position, rotation, hasParent);
        return made;
    }
    // Entries destroyed elsewhere while pooled are dropped on the way.
    GameObject* reused = nullptr;
    // Instances are taken from the front and recycled to the back, so the one that has rested
    // longest goes first. With a pool of [destroyed, destroyed, A], the loop discards two entries
    // and stops with A; if none is live, it empties the pool and a new instance is made below.
    while (!IsLive(reused) && pool->get_Count() > 0)
    {
        reused = pool->get_Item(0);
        pool->RemoveAt(0);
    }
    GameObject* spawned = reused;
    if (IsLive(reused))
    {
        // Placing comes before activation, so code that runs when the instance is enabled finds it
        // in its new place.
        PlaceLocally(reused, parent, position, rotation, hasParent);
        reused->SetActive(true);
    }
    else
    {
        spawned = Object::Instantiate<GameObject>(prefab);
        PlaceLocally(spawned, parent, position, rotation, hasParent);
    }
    // RecycleInstance and the spawned queries rely on both records being present, so neither may
    // be added without the other.
    spawnedObjects->Add(spawned, prefab);
    spawnedOrder->Add(spawned);
    return spawned;
}

// The overloads that take a parent pass true even when that parent is null, so a reused instance
// is moved out from under its old one.
GameObject* ObjectPoolManager::Spawn(GameObject* prefab, Transform* parent, Vector3 position, Quaternion rotation)
{
    return get_Instance()->SpawnInstance(prefab, parent, position, rotation, true);
}

GameObject* ObjectPoolManager::Spawn(GameObject* prefab, Vector3 position, Quaternion rotation)
{
    return get_Instance()->SpawnInstance(prefab, nullptr, position, rotation, false);
}

GameObject* ObjectPoolManager::Spawn(GameObject* prefab, Transform* parent, Vector3 position)
{
    return get_Instance()->SpawnInstance(prefab, parent, position, Quaternion::get_identity(), true);
}

// The position is local to whatever parent the instance has. For one prepared by CreateOwnPool and
// not yet moved, that is the manager's transform; for a newly made one it is the parent that
// instantiation gave it.
GameObject* ObjectPoolManager::Spawn(GameObject* prefab, Vector3 position)
{
    return get_Instance()->SpawnInstance(prefab, nullptr, position, Quaternion::get_identity(), false);
}

GameObject* ObjectPoolManager::Spawn(GameObject* prefab, Transform* parent)
{
    return get_Instance()->SpawnInstance(prefab, parent, Vector3::ZeroVector(), Quaternion::get_identity(), true);
}

GameObject* ObjectPoolManager::Spawn(GameObject* prefab)
{
    return get_Instance()->SpawnInstance(prefab, nullptr, Vector3::ZeroVector(), Quaternion::get_identity(), false);
}

// Looks the prefab up from the spawn record, so the caller needs only the instance. Anything not
// recorded as spawned is destroyed.
void ObjectPoolManager::Recycle(GameObject* spawned)
{
    ObjectPoolManager* manager = Ready();
    GameObject* prefab = nullptr;
    if (spawned != nullptr && manager->spawnedObjects->TryGetValue(spawned, prefab))
        manager->RecycleInstance(spawned, prefab);
    else
        Object::DestroyNow(spawned);
}

// The caller names the prefab, so an instance without a spawn record can also join that prefab's
// pool.
void ObjectPoolManager::Recycle(GameObject* spawned, GameObject* prefab)
{
    get_Instance()->RecycleInstance(spawned, prefab);
}

// Parent and placement stay as they are: an instance spawned later without a parent reappears
// where it was.
void ObjectPoolManager::RecycleInstance(GameObject* spawned, GameObject* prefab)
{
    EnsureCollections();
    // The prefab must have a pool, because the lookup fails on a missing key. It comes first, so
    // in that case the records and the instance are still unchanged.
    pooledObjects->get_Item(prefab)->Add(spawned);
    // The list is touched only if the dictionary held the instance. As the two match, IndexOf then
    // finds an entry, and RemoveAt never gets the index of a missing one.
    if (spawnedObjects->Remove(spawned))
        spawnedOrder->RemoveAt(spawnedOrder->IndexOf(spawned));
    spawned->SetActive(false);
}

void ObjectPoolManager::RecycleAll(GameObject* prefab)
{
    get_Instance()->RecycleAllOf(prefab, false);
}

void ObjectPoolManager::RecycleAll()
{
    // The flag is needed because a null prefab alone would be compared like any other and match no
    // tracked instance.
    get_Instance()->RecycleAllOf(nullptr, true);
}

// Works in two passes because Recycle removes entries from spawnedOrder. Recycling in the first
// loop would shift the rest: with [A, B, C], removing A at index 0 moves B there, and index 1
// would then be C, skipping B.
void ObjectPoolManager::RecycleAllOf(GameObject* prefab, bool everyPrefab)
{
    EnsureCollections();
    if (tempList == nullptr)
        tempList = GameObjectList::New();
    for (int32_t i = 0; i < spawnedOrder->get_Count(); ++i)
    {
        GameObject* spawned = spawnedOrder->get_Item(i);
        if (everyPrefab || spawnedObjects->get_Item(spawned) == prefab)
            tempList->Add(spawned);
    }
    for (int32_t i = 0; i < tempList->get_Count(); ++i)
        Recycle(tempList->get_Item(i));
    // The list is static and reused by later calls, which append to it and so need it empty.
    // Clearing it also drops its references to the instances.
    tempList->Clear();
}

bool ObjectPoolManager::IsSpawned(GameObject* candidate)
{
    ObjectPoolManager* manager = Ready();
    return candidate != nullptr && manager->spawnedObjects->ContainsKey(candidate);
}

// Zero can mean a null prefab, one without a pool, or a pool whose instances are all in use.
// Entries destroyed while pooled are counted until a spawn discards them.
int32_t ObjectPoolManager::CountPooled(GameObject* prefab)
{
    ObjectPoolManager* manager = Ready();
    GameObjectList* pool = nullptr;
    return prefab != nullptr && manager->pooledObjects->TryGetValue(prefab, pool) ? pool->get_Count() : 0;
}

// Walks every spawned instance of every prefab, so the cost grows with the total number spawned,
// not with the result.
int32_t ObjectPoolManager::CountSpawned(GameObject* prefab)
{
    ObjectPoolManager* manager = Ready();
    int32_t count = 0;
    for (int32_t i = 0; i < manager->spawnedOrder->get_Count(); ++i)
        count += manager->spawnedObjects->get_Item(manager->spawnedOrder->get_Item(i)) == prefab ? 1 : 0;
    return count;
}

int32_t ObjectPoolManager::CountAllPooled()
{
    ObjectPoolManager* manager = Ready();
    int32_t count = 0;
    manager->pooledObjects->ForEach([&count](GameObject*, GameObjectList* pool) { count += pool->get_Count(); });
    return count;
}

// Copies the entries into the caller's list or a new one, so changing the result does not change
// the pool. The returned list must be used when null was passed in.
ObjectPoolManager::GameObjectList* ObjectPoolManager::GetPooled(
    GameObject* prefab, GameObjectList* list, bool appendToList)
{
    ObjectPoolManager* manager = Ready();
    list = PrepareList(list, appendToList);
    GameObjectList* pool = nullptr;
    if (prefab != nullptr && manager->pooledObjects->TryGetValue(prefab, pool))
    {
        for (int32_t i = 0; i < pool->get_Count(); ++i)
            list->Add(pool->get_Item(i));
    }
    return list;
}

// The result follows spawn order, because it is read from the list and not from the dictionary.
ObjectPoolManager::GameObjectList* ObjectPoolManager::GetSpawned(
    GameObject* prefab, GameObjectList* list, bool appendToList)
{
    ObjectPoolManager* manager = Ready();
    list = PrepareList(list, appendToList);
    for (int32_t i = 0; i < manager->spawnedOrder->get_Count(); ++i)
    {
        GameObject* spawned = manager->spawnedOrder->get_Item(i);
        if (manager->spawnedObjects->get_Item(spawned) == prefab)
            list->Add(spawned);
    }
    return list;
}

GameObject* ObjectPoolManager::GameObjectOf(RadirEngine::Component* component)
{
    // Raises the managed null reference error here, so script code can catch it, instead of
    // calling through a null pointer.
    if (component == nullptr)
        managed::RaiseNullReference();
    return component->get_gameObject();
}

RADIR_MANAGED_CLASS(ObjectPoolManager, RadirEngine::MonoBehaviour, kGameNamespace, "ObjectPoolManager")
{
    using Self = ObjectPoolManager;
    RADIR_FIELD(pooledObjects).Private();
    RADIR_FIELD(spawnedObjects).Private();
    RADIR_FIELD(startupPoolMode);
    RADIR_FIELD(startupPools);
    RADIR_FIELD(startupPoolsCreated).Private();
    RADIR_FIELD(spawnedOrder).Private();
    RADIR_STATIC_FIELD(instance).Private();
    RADIR_STATIC_FIELD(tempList).Private();
    RADIR_METHOD(get_Instance);
    RADIR_METHOD(CreateStartupPools);
    RADIR_METHOD(CreatePool);
    // Overloads share one registered name, and the cast picks which C++ function each entry refers
    // to. A new overload needs an entry of its own with its exact signature.
    RADIR_METHOD_AS("Spawn", static_cast<GameObject* (*)(GameObject*, Transform*, Vector3, Quaternion)>(&Self::Spawn));
    RADIR_METHOD_AS("Spawn", static_cast<GameObject* (*)(GameObject*, Vector3, Quaternion)>(&Self::Spawn));
    RADIR_METHOD_AS("Spawn", static_cast<GameObject* (*)(GameObject*, Transform*, Vector3)>(&Self::Spawn));
    RADIR_METHOD_AS("Spawn", static_cast<GameObject* (*)(GameObject*, Vector3)>(&Self::Spawn));
    RADIR_METHOD_AS("Spawn", static_cast<GameObject* (*)(GameObject*, Transform*)>(&Self::Spawn));
    RADIR_METHOD_AS("Spawn", static_cast<GameObject* (*)(GameObject*)>(&Self::Spawn));
    RADIR_METHOD_AS("Recycle", static_cast<void (*)(GameObject*)>(&Self::Recycle));
    RADIR_METHOD_AS("Recycle", static_cast<void (*)(GameObject*, GameObject*)>(&Self::Recycle));
    RADIR_METHOD_AS("RecycleAll", static_cast<void (*)(GameObject*)>(&Self::RecycleAll));
    RADIR_METHOD_AS("RecycleAll", static_cast<void (*)()>(&Self::RecycleAll));
    RADIR_METHOD(IsSpawned);
    RADIR_METHOD(CountPooled);
    RADIR_METHOD(CountSpawned);
    RADIR_METHOD(CountAllPooled);
    RADIR_METHOD_AS("GetPooled", static_cast<Self::GameObjectList* (*)(GameObject*, Self::GameObjectList*, bool)>(&Self::GetPooled));
    RADIR_METHOD_AS(
        "GetSpawned", static_cast<Self::GameObjectList* (*)(GameObject*, Self::GameObjectList*, bool)>(&Self::GetSpawned));
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
}
} // namespace Game
