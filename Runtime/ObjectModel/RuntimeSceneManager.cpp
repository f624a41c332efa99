/*
 * Creates, loads, activates, merges and deletes scene records through one global manager that owns
 * their memory. A load turns a name or index into a location, lists a record in the kLoading state
 * and queues an operation; AddLoadingScene and FinishLoadingScene are its callbacks, and the
 * second marks the record loaded and activates it if no scene is active. Unloading and removal are
 * separate steps: UnloadScene empties a record, RemoveScene frees it. Transforms reach the manager
 * through a hook table that is installed and withdrawn along with it.
 */
#include "Runtime/ObjectModel/RuntimeSceneManager.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <algorithm>
#include <new>

namespace
{
// Null before CreateRuntimeSceneManager and after DestroyRuntimeSceneManager, which is why the
// hooks and the collection callback test it.
RuntimeSceneManager* gRuntimeSceneManager = nullptr;
// Borrowed, not copied: the installed struct must outlive its use here.
const SceneBuildListQuery* gBuildListQuery = nullptr;
StreamedScenePathQuery gStreamedScenePathQuery = nullptr;

// Made before any scene can be asked for, gone after everything that could ask.
const StartupShutdownRegistration gRegistration(&CreateRuntimeSceneManager, &DestroyRuntimeSceneManager, 0);

RuntimeScene* HookLoadingScene()
{
    return gRuntimeSceneManager != nullptr ? gRuntimeSceneManager->GetLoadingScene() : nullptr;
}

RuntimeScene* HookActiveScene()
{
    return gRuntimeSceneManager != nullptr ? gRuntimeSceneManager->GetActiveScene() : nullptr;
}

void HookAddRootTransform(RuntimeScene* scene, Transform& transform)
{
    scene->AddRootTransform(transform);
}

// DestroyRuntimeSceneManager recognises its own hooks by the address of this table, so there must
// be just one.
const TransformSceneHooks kTransformSceneHooks = {&HookLoadingScene, &HookActiveScene, &HookAddRootTransform};

// Pairs with DeleteScene, which has to run the destructor by hand and free under the same memory
// label.
RuntimeScene* NewScene(std::string_view scenePath, std::string_view sharedAssetsPath, int buildIndex)
{
    void* memory = AllocateForNew(sizeof(RuntimeScene), kMemSceneManager, alignof(RuntimeScene), __FILE__, __LINE__);
    return new (memory) RuntimeScene(scenePath, sharedAssetsPath, buildIndex);
}

// A query without its count or its paths reads as an empty build list.
int BuildSceneCount()
{
    if (gBuildListQuery == nullptr || gBuildListQuery->getSceneCount == nullptr
        || gBuildListQuery->getScenePathAt == nullptr)
        return 0;
    // The clamp keeps the unsigned range check in ResolveSceneLocation valid: a count of -1 would
    // turn into 4294967295 and let nearly every index through.
    return std::max(gBuildListQuery->getSceneCount(), 0);
}

// Needs an installed query and an index below BuildSceneCount(); neither is tested here. Without
// getLevelName the data file name stays as it was.
void TakeBuildListEntry(int buildIndex, SceneLocation& location)
{
    location.buildIndex = buildIndex;
    location.scenePath = gBuildListQuery->getScenePathAt(buildIndex);
    if (gBuildListQuery->getLevelName != nullptr)
        location.dataFileName = gBuildListQuery->getLevelName(buildIndex);
}
} // namespace

void SetSceneBuildListQuery(const SceneBuildListQuery* query)
{
    gBuildListQuery = query;
}

const SceneBuildListQuery* GetSceneBuildListQuery()
{
    return gBuildListQuery;
}

void SetStreamedScenePathQuery(StreamedScenePathQuery query)
{
    gStreamedScenePathQuery = query;
}

// ---- Life ----------------------------------------------------------------------------------

RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(kMemDynamicArray)
    , m_LoadingScenes(kMemDynamicArray)
    , m_DontDestroyOnLoadIDs(kMemDynamicArray)
{
}

// Frees no scene records; DestroyRuntimeSceneManager removes them before it runs this.
RuntimeSceneManager::~RuntimeSceneManager() = default;

// Valid only between creation and destruction of the manager; code that may run outside that span
// should use the pointer form and test for null.
RuntimeSceneManager& GetRuntimeSceneManager()
{
    return *gRuntimeSceneManager;
}

RuntimeSceneManager* GetRuntimeSceneManagerPtr()
{
    return gRuntimeSceneManager;
}

void CreateRuntimeSceneManager(void*)
{
    // A second call changes nothing, so the collection callback is not registered twice.
    if (gRuntimeSceneManager != nullptr)
        return;
    void* memory = AllocateForNew(
        sizeof(RuntimeSceneManager), kMemSceneManager, alignof(RuntimeSceneManager), __FILE__, __LINE__);
    gRuntimeSceneManager = new (memory) RuntimeSceneManager();
    GetGlobalCallbacks().markUnusedAssetRoots.Register(&RuntimeSceneManager::MarkLevelManagersForCollection);
    SetTransformSceneHooks(&kTransformSceneHooks);
}

// The records still listed are freed too (their roots only unlinked), so a process that stops
// and starts its runtime again leaks nothing.
void DestroyRuntimeSceneManager(void*)
{
    RuntimeSceneManager* manager = gRuntimeSceneManager;
    if (manager == nullptr)
        return;
    // Hooks that someone else has installed in the meantime are left in place.
    if (GetTransformSceneHooks() == &kTransformSceneHooks)
        SetTransformSceneHooks(nullptr);
    GetGlobalCallbacks().markUnusedAssetRoots.Unregister(&RuntimeSceneManager::MarkLevelManagersForCollection);
    // Each pointer comes straight from the list, so RemoveScene finds it and the count falls on
    // every pass. Going from the back spares moving the other entries.
    while (manager->GetSceneCount() > 0)
        manager->RemoveScene(manager->GetSceneAt(manager->GetSceneCount() - 1));
    // Cleared before the destructor runs, so nobody can fetch a manager that is half gone.
    gRuntimeSceneManager = nullptr;
    manager->~RuntimeSceneManager();
    FreeLabeled(manager, kMemSceneManager);
}

// ---- Queries -------------------------------------------------------------------------------

RuntimeScene* RuntimeSceneManager::GetSceneByHandle(int handle) const
{
    for (RuntimeScene* scene : m_Scenes)
    {
        if (scene->GetHandle() == handle)
            return scene;
    }
    return nullptr;
}

RuntimeScene* RuntimeSceneManager::GetActiveScene() const
{
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return GetLoadingScene();
}

RuntimeScene* RuntimeSceneManager::GetLoadingScene() const
{
    // Loads can nest, so the scene added last is the one in progress.
    return m_LoadingScenes.empty() ? nullptr : m_LoadingScenes.back();
}

bool RuntimeSceneManager::ContainsScene(const RuntimeScene* scene) const
{
    // Looks only at the address, not into the record, so callers can test a pointer here before
    // they read through it.
    return scene != nullptr && std::find(m_Scenes.begin(), m_Scenes.end(), scene) != m_Scenes.end();
}

RuntimeScene** RuntimeSceneManager::FindScene(const RuntimeScene* scene)
{
    // Gives end() rather than null when the scene is not listed.
    return std::find(m_Scenes.begin(), m_Scenes.end(), scene);
}

int RuntimeSceneManager::CountLoadedScenes() const
{
    // Records that are still loading do not count, so they cannot stand in for the last loaded
    // scene in UnloadScene.
    return int(
        std::count_if(m_Scenes.begin(), m_Scenes.end(), [](const RuntimeScene* scene) { return scene->IsLoaded(); }));
}

// ---- Creation and loading ------------------------------------------------------------------

LoadSceneOperation* RuntimeSceneManager::CreateAndLoadScene(std::string_view scenePath, std::string_view dataFileName,
    std::string_view sharedAssetsPath, int buildIndex, int loadMode, bool mustCompleteNextFrame, RuntimeScene*& scene)
{
    // The record is listed before its load is queued, so it can be found by handle while it is
    // still loading.
    scene = NewScene(scenePath, sharedAssetsPath, buildIndex);
    m_Scenes.push_back(scene);
    return StartLoadSceneOperation(scene, dataFileName, loadMode, mustCompleteNextFrame);
}

LoadSceneOperation* RuntimeSceneManager::StartLoadSceneOperation(
    RuntimeScene* scene, std::string_view dataFileName, int loadMode, bool mustCompleteNextFrame)
{
    // A string_view need not end in a null character, so it is copied to get a proper C string.
    const CoreString path(dataFileName);
    LoadSceneOperation* operation = new LoadSceneOperation(scene, path.c_str(), loadMode, mustCompleteNextFrame);
    // Set before the operation is queued. From here UnloadScene refuses the record and
    // UnloadAllScenes keeps it, because the operation still refers to it.
    scene->SetLoadState(RuntimeScene::kLoading);
    GetPreloadManager().QueueOperation(operation);
    // Only kLoadSingle asks for this clean-up; kLoadAdditive and kLoadFirstScene do not. Nobody
    // here waits for it, so the returned reference is dropped at once.
    if (loadMode == kLoadSingle)
        CreateUnloadUnusedAssetsOperation(true)->Release();
    return operation;
}

RuntimeScene* RuntimeSceneManager::LoadScene(std::string_view scenePath, std::string_view dataFileName,
    std::string_view sharedAssetsPath, int buildIndex, int loadMode)
{
    RuntimeScene* scene = nullptr;
    LoadSceneOperation* operation
        = CreateAndLoadScene(scenePath, dataFileName, sharedAssetsPath, buildIndex, loadMode, true, scene);
    if (operation != nullptr)
    {
        // Finishes everything in the queue, not just this load, so operations queued earlier
        // complete here as well.
        GetPreloadManager().FinishAllOperations();
        operation->Release();
    }
    return scene;
}

bool RuntimeSceneManager::IsSceneInLoadedAssetBundle(std::string_view sceneName, CoreString* scenePath) const
{
    if (gStreamedScenePathQuery == nullptr)
        return false;
    const CoreString path = gStreamedScenePathQuery(sceneName);
    PersistentManager* persistentManager = GetPersistentManager();
    // Knowing a path is not enough: its stream must be loaded too. On failure the caller's
    // scenePath is left untouched.
    if (path.empty() || persistentManager == nullptr || !persistentManager->IsStreamLoaded(path.c_str()))
        return false;
    if (scenePath != nullptr)
        *scenePath = path;
    return true;
}

bool RuntimeSceneManager::ResolveSceneLocation(const char* sceneName, int buildIndex, SceneLocation& location) const
{
    location = SceneLocation();
    const std::string_view name = sceneName != nullptr ? sceneName : "";
    const int sceneCount = BuildSceneCount();
    // An index other than -1 decides alone and the name is ignored. By name, a loaded asset bundle
    // comes before the build list.
    if (buildIndex != -1)
    {
        // The unsigned compare covers both ends: with 3 scenes, index 3 fails, and so does -2,
        // which becomes 4294967294.
        if (unsigned(buildIndex) >= unsigned(sceneCount))
            return false;
        TakeBuildListEntry(buildIndex, location);
    }
    else
    {
        CoreString bundleScenePath;
        if (IsSceneInLoadedAssetBundle(name, &bundleScenePath))
        {
            // One bundle path serves as scene path and data file, and the shared assets add a
            // suffix: "a/b.unity" gives "a/b.unity.sharedAssets". Returning here skips the
            // build-index naming below.
            location.scenePath = bundleScenePath;
            location.dataFileName = bundleScenePath;
            location.sharedAssetsPath = bundleScenePath;
            location.sharedAssetsPath += ".sharedAssets";
            return true;
        }
        for (int index = 0; index < sceneCount; ++index)
        {
            // The first match wins, so of two scenes with the same name the one with the lower
            // index is loaded.
            if (SceneNameMatchesPath(name, gBuildListQuery->getScenePathAt(index)))
            {
                TakeBuildListEntry(index, location);
                break;
            }
        }
    }

    // Reached with both empty when no name matched, or when the build list entry supplied neither
    // a path nor a data file.
    if (location.scenePath.empty() && location.dataFileName.empty())
    {
        RADIR_LOG_ERROR(FormatString("Scene '%.*s' (%d) couldn't be loaded because it has not been added to the build "
                                     "settings or the AssetBundle has not been loaded.\nTo add a scene to the build "
                                     "settings use the menu File->Build Settings...",
            int(name.size()), name.data(), buildIndex)
                            .c_str());
        return false;
    }
    // Build index 2 gives "sharedassets2.assets".
    location.sharedAssetsPath = FormatString("sharedassets%d.assets", location.buildIndex);
    return true;
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsyncByNameOrIndex(
    const char* sceneName, int buildIndex, bool additive, bool mustCompleteNextFrame)
{
    SceneLocation location;
    if (!ResolveSceneLocation(sceneName, buildIndex, location))
        return nullptr;
    RuntimeScene* scene = nullptr;
    LoadSceneOperation* operation
        = CreateAndLoadScene(location.scenePath, location.dataFileName, location.sharedAssetsPath, location.buildIndex,
            additive ? kLoadAdditive : kLoadSingle, mustCompleteNextFrame, scene);
    // A scene asked for by name keeps the caller's spelling. This has to follow the creation of
    // the record, whose constructor sets the name from the path.
    if (buildIndex == -1)
        scene->SetSceneName(sceneName != nullptr ? sceneName : "");
    return operation;
}

RuntimeScene* RuntimeSceneManager::CreateEmptyScene()
{
    RuntimeScene* scene = NewScene("", "", -1);
    m_Scenes.push_back(scene);
    // No file is read, so every registered level manager class gets a default object. The state is
    // then set directly, since no load operation will do it.
    scene->CreateDefaultLevelManagers();
    scene->SetLoadState(RuntimeScene::kLoaded);
    return scene;
}

void RuntimeSceneManager::CreateAndActivateEmptyScene()
{
    SetActiveScene(CreateEmptyScene());
}

// ---- Load callbacks ------------------------------------------------------------------------

void RuntimeSceneManager::AddLoadingScene(RuntimeScene* scene)
{
    m_LoadingScenes.push_back(scene);
}

void RuntimeSceneManager::FinishLoadingScene()
{
    if (m_LoadingScenes.empty())
        return;
    // Takes the most recently added scene, so calls must pair with AddLoadingScene in last-in,
    // first-out order.
    RuntimeScene* scene = m_LoadingScenes.back();
    m_LoadingScenes.pop_back();
    // Must precede the activation, because SetActiveScene rejects a scene that is not loaded.
    // After UnloadAllScenes no scene is active, so the next one to finish takes over; otherwise
    // the active scene stays.
    scene->SetLoadState(RuntimeScene::kLoaded);
    if (m_ActiveScene == nullptr)
        SetActiveScene(scene);
}

// Destroyed kept objects leave the list by the last entry taking their place.
void RuntimeSceneManager::KeepDontDestroyOnLoadObjects(InstanceIDSet& keep)
{
    // Whatever the caller had in the set is lost.
    keep.clear();
    size_t index = 0;
    while (index < m_DontDestroyOnLoadIDs.size())
    {
        if (Object* object = DereferencePPtr(m_DontDestroyOnLoadIDs[index]))
        {
            CollectReferencedObjects(*object, keep);
            ++index;
            continue;
        }
        // The index stays put so that the moved entry is tested next: in A, dead, C, the C moves
        // to position 1 and is checked there. A dead last entry is copied onto itself and then
        // popped.
        m_DontDestroyOnLoadIDs[index] = m_DontDestroyOnLoadIDs.back();
        m_DontDestroyOnLoadIDs.pop_back();
    }
}

// ---- Activation, unloading, merging --------------------------------------------------------

bool RuntimeSceneManager::SetActiveScene(RuntimeScene* scene)
{
    // The order matters: ContainsScene turns away null and unlisted pointers before IsLoaded reads
    // the record. Choosing the scene that is already active also returns false.
    if (scene == m_ActiveScene || !ContainsScene(scene) || !scene->IsLoaded())
        return false;
    RuntimeScene* previous = m_ActiveScene;
    // Set before the callback, so listeners that ask for the active scene get the new one. The
    // previous scene passed to them can be null.
    m_ActiveScene = scene;
    scene->ActivateLevelManagers();
    GetGlobalCallbacks().activeSceneChanged.Invoke(previous, scene);
    return true;
}

bool RuntimeSceneManager::UnloadScene(RuntimeScene* scene)
{
    if (!ContainsScene(scene))
        return false;
    switch (scene->GetLoadState())
    {
    case RuntimeScene::kNotLoaded:
        // There is nothing to unload, and returning true lets UnloadAndRemoveScene go on to delete
        // the record.
        return true;
    case RuntimeScene::kLoading:
        return false;
    case RuntimeScene::kLoaded:
        break;
    }
    // This scene is known to be loaded here, so a count of 1 means it is the only one.
    if (CountLoadedScenes() == 1)
    {
        RADIR_LOG_WARNING(FormatString("Unloading the last scene %s(build index: %d), is not supported. Please use "
                                       "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another "
                                       "scene.",
            scene->GetScenePath().c_str(), scene->GetBuildIndex())
                              .c_str());
        return false;
    }
    // At least two scenes are loaded at this point, so a successor exists. It is activated first
    // so that its managers take their table slots before the old ones are destroyed.
    if (scene == m_ActiveScene)
    {
        for (RuntimeScene* other : m_Scenes)
        {
            if (other != scene && other->IsLoaded())
            {
                SetActiveScene(other);
                break;
            }
        }
    }
    scene->DestroyRoots();
    // Listeners get the handle, not the record. The roots are already destroyed by now, but the
    // level managers still exist.
    GetGlobalCallbacks().sceneUnloaded.Invoke(scene->GetHandle());
    scene->DestroyLevelManagers();
    scene->SetLoadState(RuntimeScene::kNotLoaded);
    return true;
}

// A removed record must not stay reachable: the loading list and the active pointer forget it
// too (a loading record goes when its operation is dropped at shut-down).
bool RuntimeSceneManager::RemoveScene(RuntimeScene* scene)
{
    RuntimeScene** found = FindScene(scene);
    if (found == m_Scenes.end())
        return false;
    m_Scenes.erase(found);
    RuntimeScene** loading = std::find(m_LoadingScenes.begin(), m_LoadingScenes.end(), scene);
    if (loading != m_LoadingScenes.end())
        m_LoadingScenes.erase(loading);
    if (m_ActiveScene == scene)
        m_ActiveScene = nullptr;
    // Must come last, once no member refers to the record. It destroys no game objects or level
    // managers; the destructor only unlinks the roots.
    DeleteScene(scene);
    return true;
}

void RuntimeSceneManager::DeleteScene(RuntimeScene* scene)
{
    scene->~RuntimeScene();
    FreeLabeled(scene, kMemSceneManager);
}

bool RuntimeSceneManager::UnloadAndRemoveScene(RuntimeScene* scene)
{
    // A refused unload, such as that of a loading scene, stops the removal.
    return UnloadScene(scene) && RemoveScene(scene);
}

bool RuntimeSceneManager::MergeScenes(RuntimeScene* source, RuntimeScene* destination)
{
    if (source == destination || !ContainsScene(source) || !ContainsScene(destination))
        return false;
    // The roots move first, so the unload that follows finds an empty list and they survive. The
    // source's level managers are not merged but destroyed.
    source->MoveRootsTo(*destination);
    return UnloadAndRemoveScene(source);
}

void RuntimeSceneManager::UnloadAllScenes()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Every callback runs before anything is torn down, so listeners still see all scenes intact.
    // They must not add or remove records, since the loop is walking the array.
    for (RuntimeScene* scene : m_Scenes)
    {
        if (scene->IsLoaded())
            callbacks.sceneUnloaded.Invoke(scene->GetHandle());
    }

    size_t kept = 0;
    for (RuntimeScene* scene : m_Scenes)
    {
        if (scene->GetLoadState() == RuntimeScene::kLoading)
        {
            // Kept records are packed to the front of the same array: with loaded, loading,
            // loaded, the middle one moves to position 0 and kept becomes 1. The write position
            // never passes the read position.
            m_Scenes[kept++] = scene;
            continue;
        }
        if (scene->IsLoaded())
        {
            scene->DestroyLevelManagers();
            // Unlike UnloadScene, this leaves the game objects alive and only takes them off the
            // scene's list.
            scene->UnlinkRoots();
        }
        DeleteScene(scene);
    }
    m_Scenes.resize_uninitialized(kept);
    // The active scene was a loaded one, so its record has just been deleted.
    m_ActiveScene = nullptr;
}

// ---- Kept objects --------------------------------------------------------------------------

bool RuntimeSceneManager::DontDestroyOnLoad(Object& object)
{
    Radir::GameObject* gameObject = nullptr;
    if (Radir::Component* component = Object::DynamicCast<Radir::Component>(&object))
        gameObject = component->GetGameObjectPtr();
    else
        gameObject = Object::DynamicCast<Radir::GameObject>(&object);

    // A game object without a Transform has no father, so it counts as a root.
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A component without a game object is refused here as well, along with objects that are
    // neither component nor game object.
    if (gameObject == nullptr || (transform != nullptr && transform->GetParent() != nullptr))
    {
        RADIR_LOG_WARNING("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.");
        return false;
    }
    // Stored as an ID, so KeepDontDestroyOnLoadObjects can tell later that the object has been
    // destroyed. Taking the Transform off the root list then keeps DestroyRoots from reaching it.
    m_DontDestroyOnLoadIDs.push_back(gameObject->GetInstanceID());
    if (transform != nullptr)
        transform->RemoveFromSceneRootList();
    return true;
}

void RuntimeSceneManager::MarkLevelManagersForCollection(GCMarkingContext& context)
{
    if (gRuntimeSceneManager == nullptr)
        return;
    // Covers every listed scene, not just the active one, so an inactive scene still has its
    // managers when it is activated later.
    for (RuntimeScene* scene : gRuntimeSceneManager->m_Scenes)
        scene->MarkLevelManagers(context);
}
