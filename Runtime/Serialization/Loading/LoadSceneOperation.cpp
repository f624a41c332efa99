/*
 * Loads a scene file and its shared assets on the loading thread, then brings the scene to life on
 * the main thread. Objects of streamed classes go through the inherited queues and join the live
 * set while loading goes on; the others wait in m_AwakeQueue. IntegrateWithinBudget drains the
 * queues and holds activation back until the loading half is done. IntegrateMainThread then
 * registers and awakes the waiting objects, after the previous level has been unloaded unless the
 * load is additive. Read errors do not stop this path, they only set m_Failed.
 */
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleManager.h"
#include "Runtime/Serialization/CollectReferencedObjects.h"
#include "Runtime/Serialization/Loading/LevelLoadHooks.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"

#include <algorithm>

namespace
{
// Objects carrying it survive the world unload of a single-scene load.
constexpr int kHideFlagKeepAcrossLoad = 4;

// True for classes that stay out of the awake queue. Materials and sprites are listed here
// although QueueLoadedObjectForIntegration does not push them by class; they are left to the
// CollectThreadedIDs calls.
bool StreamsDuringLoad(int classID)
{
    return Object::IsDerivedFromClassID(classID, kMaterialClassID)
        || Object::IsDerivedFromClassID(classID, kSpriteClassID)
        || Object::IsDerivedFromClassID(classID, kAnimationClipClassID)
        || Object::IsDerivedFromClassID(classID, kTextureClassID)
        || Object::IsDerivedFromClassID(classID, kMeshClassID);
}

// Null when no live object has the id. The lock covers the lookup alone; BuildPreloadList calls
// this on the loading thread.
Object* FindLiveObject(InstanceID instanceID)
{
    Object::LockInstanceIDMap();
    Object* object = Object::GetInstanceIDMap()->Lookup(instanceID);
    Object::UnlockInstanceIDMap();
    return object;
}
} // namespace

// Appends to the list without clearing it. An object with hide flags 5 is left out because bit 4
// is set; one with hide flags 1 is listed unless it is persistent.
void CollectGameObjectsToUnload(dynamic_array<InstanceID>& instanceIDs)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindObjectsOfType(kGameObjectClassID, gameObjects, false);
    for (Object* object : gameObjects)
    {
        if ((object->GetHideFlags() & kHideFlagKeepAcrossLoad) == 0 && !object->IsPersistent())
            instanceIDs.push_back(object->GetInstanceID());
    }
}

LoadSceneOperation::LoadSceneOperation(
    RuntimeScene* scene, const char* scenePath, int loadMode, bool mustCompleteNextFrame)
    : m_Scene(scene)
    , m_ScenePath(scenePath != nullptr ? scenePath : "")
    , m_AwakeQueue(kMemSerialization)
    , m_GameObjectPathIDs(kMemSerialization)
    , m_LoadMode(loadMode)
    , m_MustCompleteNextFrame(mustCompleteNextFrame)
{
    // The loading thread never touches the scene record, so it reads copies.
    if (scene != nullptr)
    {
        m_SharedAssetsPath = scene->GetSharedAssetsPath();
        m_BuildIndex = scene->GetBuildIndex();
        m_SceneHandle = scene->GetHandle();
    }
}

LoadSceneOperation::~LoadSceneOperation()
{
    // IntegrateMainThread clears m_Scene when it finishes, so a scene still in the loading state
    // here was never fully activated, and its record is taken out of the manager.
    if (m_Scene != nullptr && m_Scene->GetLoadState() == RuntimeScene::kLoading)
    {
        if (RuntimeSceneManager* manager = GetRuntimeSceneManagerPtr())
            manager->RemoveScene(m_Scene);
    }
}

// ---- Loading thread -----------------------------------------------------------------------

void LoadSceneOperation::BuildPreloadList(dynamic_array<InstanceID>& preloadList)
{
    // Without a shared assets file the list stays empty and the load consists of the scene file
    // alone.
    if (m_SharedAssetsPath.empty())
        return;
    PersistentManager& manager = *GetPersistentManager();
    // The preload object is looked up under path id 1 of the shared assets file. If that id holds
    // an object of another class, the cast below fails and the list stays empty.
    const InstanceID preloadID = manager.GetInstanceIDFromPathAndPathID(m_SharedAssetsPath.c_str(), 1);
    if (preloadID == 0)
        return;
    // An object that is already live is used as it is; the file is read only when the lookup finds
    // none.
    Object* object = FindLiveObject(preloadID);
    if (object == nullptr)
        object = manager.LoadFromInstanceID(preloadID);
    if (PreloadData* preload = Object::DynamicCast<PreloadData>(object))
    {
        preload->GetAssetInstanceIDs(preloadList);
        // Scripts first, then by serialized file and path id, so the files are read front to back;
        // objects of loaded bundles bring the preload slices they need.
        GetAssetBundleManager().ExpandPreloadList(nullptr, preload->m_Dependencies, preloadList);
    }
}

// The load goes on with whatever the file yields; the error is logged and remembered.
void LoadSceneOperation::CheckReadable(const char* path)
{
    PersistentManager& manager = *GetPersistentManager();
    // Opening the file first makes the error text describe this load, not an earlier state.
    const bool opened = manager.GetSerializedFile(path) != nullptr;
    CoreString loadError = manager.GetLoadErrorMessage(path);
    // A missing file leaves no load result behind; its message names the folder searched too.
    if (!opened && loadError.empty())
        loadError = FormatString("Unknown error occurred while loading '%s'.", manager.GetRealPath(path).c_str());
    if (loadError.empty())
        return;
    // A file too new was reported when it was opened.
    if (loadError != SerializedFileVersionTooNewMessage(path))
        RADIR_LOG_ERROR(loadError.c_str());
    // Also reached for a file that is too new: nothing more is logged for it here, but the load
    // still counts as failed.
    m_Failed = true;
}

// Assets are read before the scene that uses them: first the preload list, then the rest of the
// shared assets file, then the scene file.
void LoadSceneOperation::RunOnLoadingThread()
{
    PersistentManager& manager = *GetPersistentManager();
    const char* scenePath = m_ScenePath.c_str();
    dynamic_array<InstanceID> preloadList(kMemSerialization);
    BuildPreloadList(preloadList);

    if (!m_SharedAssetsPath.empty())
        CheckReadable(m_SharedAssetsPath.c_str());
    CheckReadable(scenePath);

    manager.Lock();
    dynamic_array<std::pair<int64_t, int>> stored(kMemTempAlloc);
    manager.GetAllPathIDsAndClassIDs(scenePath, stored);
    dynamic_array<int64_t> pathIDs(kMemSerialization);
    dynamic_array<int> awakePositions(kMemSerialization);
    dynamic_array<int> gameObjectPositions(kMemTempAlloc);
    pathIDs.reserve(stored.size());
    for (const std::pair<int64_t, int>& entry : stored)
    {
        // Global managers come from their own file at start-up, never from a scene.
        if (Object::IsDerivedFromClassID(entry.second, kGlobalGameManagerClassID))
            continue;
        // The position is taken before the push below, so it is the index this object is about to
        // get in pathIDs, not its index in stored, which also counts skipped managers. A game
        // object, a texture and a transform, in that order, give awake positions 0 and 2 and game
        // object position 0.
        if (!StreamsDuringLoad(entry.second))
            awakePositions.push_back(int(pathIDs.size()));
        if (entry.second == kGameObjectClassID)
            gameObjectPositions.push_back(int(pathIDs.size()));
        pathIDs.push_back(entry.first);
    }
    manager.Unlock();

    LoadProgress progress;
    progress.target = &m_Progress;
    // The last tenth is left for activation: progress rests at 0.9 until IntegrateMainThread sets
    // it to 1.
    progress.scale = 0.9f;
    progress.total = float(preloadList.size() + pathIDs.size());
    // Objects are queued while the reads below are still running, so the main thread can integrate
    // the first ones before the last ones are read.
    progress.callbacks.push_back({&QueueLoadedObjectForIntegration, &m_Queues});

    manager.LoadObjectsThreaded(preloadList.data(), int(preloadList.size()), &progress);
    preloadList.clear_dealloc();
    if (!m_SharedAssetsPath.empty())
        manager.LoadFileCompletely(m_SharedAssetsPath.c_str(), nullptr, nullptr, 0, &progress);
    // Done before the scene file is opened for reading, so the main thread has the assets to work
    // on during that read.
    manager.CollectThreadedIDs(m_Queues.objects);

    // One lock spans the scene read, the sorting of its objects and the stream unloads, so no
    // other holder of the lock comes in between them.
    manager.Lock();
    dynamic_array<InstanceID> instanceIDs(kMemSerialization);
    // The ids come back in the order of pathIDs, which is what makes the stored positions usable
    // on both arrays. The size checks below drop positions for which no id was returned.
    manager.LoadFileCompletely(scenePath, &pathIDs, &instanceIDs, kLoadFileSceneMode, &progress);
    dynamic_array<InstanceID> awakeIDs(kMemSerialization);
    awakeIDs.reserve(awakePositions.size());
    for (int position : awakePositions)
    {
        if (size_t(position) < instanceIDs.size())
            awakeIDs.push_back(instanceIDs[size_t(position)]);
    }
    // Kept only so that RefuseGameObjectsWithoutTransform can name the path id of a game object in
    // its error.
    for (int position : gameObjectPositions)
    {
        if (size_t(position) < instanceIDs.size())
            m_GameObjectPathIDs.push_back({instanceIDs[size_t(position)], pathIDs[size_t(position)]});
    }
    // The waking objects are picked out by id first; the call after it passes ids to the streaming
    // queue, where these must not end up.
    manager.CollectThreadedObjectsByID(awakeIDs.data(), int(awakeIDs.size()), m_AwakeQueue);
    manager.CollectThreadedIDs(m_Queues.objects);
    if (!manager.IsExternalStreamPath(scenePath))
        manager.UnloadStream(scenePath);
    if (!m_SharedAssetsPath.empty() && !manager.IsExternalStreamPath(m_SharedAssetsPath.c_str()))
        manager.UnloadStream(m_SharedAssetsPath.c_str());
    manager.Unlock();
    m_Progress = 0.9f;
}

// ---- Main thread --------------------------------------------------------------------------

// Activation waits one more frame after the queues first drain with the loading half done, so
// a frame always separates the last streamed object from the scene's awakening.
bool LoadSceneOperation::IntegrateWithinBudget(int milliseconds)
{
    if (!LoadOperation::IntegrateWithinBudget(milliseconds))
        return false;
    if (m_Ready)
        return true;
    // On the first frame with empty queues and the state at kLoaded, this sets m_Ready and returns
    // false; the next frame returns true above.
    if (GetState() == kLoaded)
    {
        m_Ready = true;
        return false;
    }
    // Still loading: true says only that the queues are empty for now, and m_Ready stays unset so
    // the extra frame is still to come.
    return true;
}

// Every component reaches its pose and hierarchy through its game object's Transform, so a game
// object stored without one (a damaged file) cannot wake: it is destroyed with its components
// before anything awakes, and the load has failed.
void LoadSceneOperation::RefuseGameObjectsWithoutTransform()
{
    // Needs the objects registered in the id map, because the bucket's ids are resolved through
    // IDToPointer.
    const dynamic_array<AwakeFromLoadQueue::Item>& bucket
        = m_AwakeQueue.GetBucket(AwakeFromLoadQueue::DetermineBucket(kGameObjectClassID));
    dynamic_array<InstanceID> refused(kMemTempAlloc);
    for (const AwakeFromLoadQueue::Item& item : bucket)
    {
        Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(item.instanceID));
        if (gameObject == nullptr || gameObject->GetTransform() != nullptr)
            continue;
        const auto stored = std::find_if(m_GameObjectPathIDs.begin(), m_GameObjectPathIDs.end(),
            [&item](const std::pair<InstanceID, int64_t>& entry) { return entry.first == item.instanceID; });
        // Path id 0 in the message means that the object was not found in the recorded list.
        const long long pathID = stored != m_GameObjectPathIDs.end() ? static_cast<long long>(stored->second) : 0;
        RADIR_LOG_ERROR(FormatString("The game object '%s' (path id %lld of '%s') has no Transform: it is not "
                                     "loaded, nor are its components.",
            gameObject->GetName(), pathID, m_ScenePath.c_str())
                            .c_str());
        // Only noted here; destruction waits until the strays below have been found through their
        // still existing owners.
        refused.push_back(item.instanceID);
    }
    if (refused.empty())
        return;
    m_Failed = true;
    // A damaged file may also hold components that name a refused game object without being in
    // its list: they go first, while the game object they point to still exists.
    dynamic_array<InstanceID> strays(kMemTempAlloc);
    // Components may sit in any bucket, so all of them are searched.
    for (int index = 0; index < AwakeFromLoadQueue::kBucketCount; ++index)
    {
        for (const AwakeFromLoadQueue::Item& item : m_AwakeQueue.GetBucket(index))
        {
            const Radir::Component* component
                = Object::DynamicCast<Radir::Component>(Object::IDToPointer(item.instanceID));
            const Radir::GameObject* owner = component != nullptr ? component->GetGameObjectPtr() : nullptr;
            // A negative index means the owner does not list the component. Listed components are
            // left out because they go with their game object below.
            if (owner != nullptr && std::find(refused.begin(), refused.end(), owner->GetInstanceID()) != refused.end()
                && owner->GetComponentIndex(component) < 0)
                strays.push_back(item.instanceID);
        }
    }
    for (InstanceID instanceID : strays)
        DestroyObjectByInstanceID(instanceID);
    for (InstanceID instanceID : refused)
    {
        // Resolved again by id, so an object that is already gone is skipped.
        if (Radir::GameObject* gameObject = Object::DynamicCast<Radir::GameObject>(Object::IDToPointer(instanceID)))
            DestroyGameObjectHierarchy(*gameObject);
    }
}

// Registration comes first because the Transform check and the callbacks' listeners may look
// objects up by id. The refusal precedes any awakening, so no component wakes on a game object
// that is about to be destroyed.
void LoadSceneOperation::AwakeSceneObjects()
{
    m_AwakeQueue.RegisterObjectsInIDMap();
    RefuseGameObjectsWithoutTransform();
    if (m_Scene != nullptr)
    {
        // The level managers are collected in every mode, but an additive load does not activate
        // its own.
        m_Scene->CollectLevelManagers(m_AwakeQueue);
        if (m_LoadMode != RuntimeSceneManager::kLoadAdditive)
            m_Scene->ActivateLevelManagers();
    }
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // The two callbacks enclose the awakening: at the first the objects are registered but not yet
    // awake, at the second they are.
    callbacks.sceneObjectsRegistered.Invoke(m_SceneHandle, m_AwakeQueue, m_LoadMode);
    m_AwakeQueue.AwakeAllAfterFileLoad();
    callbacks.sceneObjectsAwakened.Invoke(m_SceneHandle, m_AwakeQueue, m_LoadMode);
}

// The order matters: objects to keep are flagged, the old level is unloaded, the flags are taken
// back, and only then are the new objects registered and awakened, so the unload does not find
// them in the id map.
void LoadSceneOperation::ActivateSingleOrFirstScene()
{
    const LevelLoadHooks* hooks = GetLevelLoadHooks();
    if (hooks != nullptr && hooks->hideOnScreenKeyboard != nullptr)
        hooks->hideOnScreenKeyboard();

    dynamic_array<Object*> marked(kMemTempAlloc);
    if (RuntimeSceneManager* sceneManager = GetRuntimeSceneManagerPtr())
    {
        InstanceIDSet keep;
        sceneManager->KeepDontDestroyOnLoadObjects(keep);
        for (InstanceID instanceID : keep)
        {
            Object* object = Object::IDToPointer(instanceID);
            // Objects that already carry the flag are not recorded, so the clean-up below does not
            // take it from them. Hide flags 1 become 5 for the unload and 1 again afterwards,
            // while an object that came with 4 keeps it.
            if (object == nullptr || (object->GetHideFlags() & kHideFlagKeepAcrossLoad) != 0)
                continue;
            object->SetHideFlags(object->GetHideFlags() | kHideFlagKeepAcrossLoad);
            marked.push_back(object);
        }
    }

    if (hooks != nullptr && hooks->unloadPreviousLevel != nullptr)
        hooks->unloadPreviousLevel();

    // Kept objects survived the unload, so the pointers are still valid.
    for (Object* object : marked)
        object->SetHideFlags(object->GetHideFlags() & ~kHideFlagKeepAcrossLoad);

    AwakeSceneObjects();
    if (hooks != nullptr && hooks->resetAfterLevelLoad != nullptr)
        hooks->resetAfterLevelLoad();

    // The first scene does not send this message; for a single load it carries the build index
    // copied in the constructor.
    if (m_LoadMode == RuntimeSceneManager::kLoadSingle)
    {
        MessageArgument argument = MessageArgument::Int(m_BuildIndex);
        DispatchMessageToAllActiveGameObjects(kLevelWasLoaded, argument);
    }

    GetGlobalCallbacks().sceneLoadIntegrated.Invoke();
    if (hooks != nullptr && hooks->resetLevelLoadTiming != nullptr)
        hooks->resetLevelLoadTiming();

    // Only the first scene runs this step, after its objects are awake; an empty manager slot is
    // skipped.
    if (m_LoadMode == RuntimeSceneManager::kLoadFirstScene)
    {
        if (GameManager* physics = GetGameManagerTable().managers[kPhysicsManagerSlot])
            physics->OnAfterLoad(kAwakeDefault);
    }
}

void LoadSceneOperation::IntegrateMainThread()
{
    // Without a scene record both manager calls are skipped, but the loaded objects are still
    // awakened.
    RuntimeSceneManager* sceneManager = m_Scene != nullptr ? GetRuntimeSceneManagerPtr() : nullptr;
    if (sceneManager != nullptr)
        sceneManager->AddLoadingScene(m_Scene);
    // Frees the queues with whatever they hold, so they must have been drained by
    // IntegrateWithinBudget before.
    LoadOperation::IntegrateMainThread();
    if (m_LoadMode == RuntimeSceneManager::kLoadAdditive)
        AwakeSceneObjects();
    else
        ActivateSingleOrFirstScene();
    if (sceneManager != nullptr)
        sceneManager->FinishLoadingScene();
    // From here on the destructor no longer touches the scene, which now belongs to the running
    // game.
    m_Scene = nullptr;
    m_AwakeQueue.Clear();
    m_GameObjectPathIDs.clear_dealloc();
    m_Queues.FreeBlocks();
    m_Progress = 1.0f;
}
