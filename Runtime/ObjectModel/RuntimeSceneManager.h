#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/ObjectModel/SceneLocation.h"
#include "Runtime/Serialization/CollectReferencedObjects.h"

#include <string_view>

class LoadSceneOperation;
class Object;
class RuntimeScene;
struct GCMarkingContext;

// The scenes of the build, as the player's build settings list them. The player layer installs
// it; without it the build list is empty.
struct SceneBuildListQuery
{
    int (*getSceneCount)();
    // The scene path of a build index in range.
    CoreString (*getScenePathAt)(int buildIndex);
    // The serialized file that holds the scene of a build index in range ("level<index>").
    CoreString (*getLevelName)(int buildIndex);
};
void SetSceneBuildListQuery(const SceneBuildListQuery* query);
const SceneBuildListQuery* GetSceneBuildListQuery();

// The path of the scene a loaded asset bundle offers under the name, empty when none does.
// Installed by the asset-bundle code; without it no bundle offers scenes.
using StreamedScenePathQuery = CoreString (*)(std::string_view sceneName);
void SetStreamedScenePathQuery(StreamedScenePathQuery query);

// Owns every scene record: starts scene loads and is called back by them, knows which scenes are
// loading and which one is active, installs the active scene's level managers, unloads and
// merges scenes, and keeps the game objects that survive the next single-scene load.
//
// Threads: main thread only; nothing here locks.
class RuntimeSceneManager
{
public:
    enum LoadMode : int
    {
        kLoadSingle = 0,
        kLoadAdditive = 1,
        kLoadFirstScene = 2,
    };

    RuntimeSceneManager();
    RuntimeSceneManager(const RuntimeSceneManager&) = delete;
    RuntimeSceneManager& operator=(const RuntimeSceneManager&) = delete;
    virtual ~RuntimeSceneManager();

    // ---- Queries -----------------------------------------------------------------------------
    virtual RuntimeScene* GetSceneByHandle(int handle) const;
    // The active scene; while none is, the scene being loaded; else null.
    RuntimeScene* GetActiveScene() const;
    // The scene whose load is being integrated now, null when none is.
    RuntimeScene* GetLoadingScene() const;
    int GetSceneCount() const { return int(m_Scenes.size()); }
    RuntimeScene* GetSceneAt(int index) const { return m_Scenes[size_t(index)]; }
    bool ContainsScene(const RuntimeScene* scene) const;
    const dynamic_array<InstanceID>& GetDontDestroyOnLoadIDs() const { return m_DontDestroyOnLoadIDs; }

    // ---- Creation and loading ----------------------------------------------------------------
    // A new record, loading; the operation comes back with the caller's reference.
    LoadSceneOperation* CreateAndLoadScene(std::string_view scenePath, std::string_view dataFileName,
        std::string_view sharedAssetsPath, int buildIndex, int loadMode, bool mustCompleteNextFrame,
        RuntimeScene*& scene);
    LoadSceneOperation* StartLoadSceneOperation(
        RuntimeScene* scene, std::string_view dataFileName, int loadMode, bool mustCompleteNextFrame);
    // Loads to completion before returning.
    RuntimeScene* LoadScene(std::string_view scenePath, std::string_view dataFileName,
        std::string_view sharedAssetsPath, int buildIndex, int loadMode);
    // By build index when it is not -1, else by name; null when the scene cannot be found.
    LoadSceneOperation* LoadSceneAsyncByNameOrIndex(
        const char* sceneName, int buildIndex, bool additive, bool mustCompleteNextFrame);
    // The resolution step of the above, with its logging; false where the load returns null.
    bool ResolveSceneLocation(const char* sceneName, int buildIndex, SceneLocation& location) const;
    bool IsSceneInLoadedAssetBundle(std::string_view sceneName, CoreString* scenePath = nullptr) const;
    RuntimeScene* CreateEmptyScene();
    void CreateAndActivateEmptyScene();

    // ---- Called back by the scene-load operation on the main thread ------------------------
    void AddLoadingScene(RuntimeScene* scene);
    void FinishLoadingScene();
    // Fills the set with the kept game objects and everything they own; forgets destroyed ones.
    void KeepDontDestroyOnLoadObjects(InstanceIDSet& keep);

    // ---- Activation, unloading and merging ---------------------------------------------------
    bool SetActiveScene(RuntimeScene* scene);
    bool UnloadScene(RuntimeScene* scene);
    bool RemoveScene(RuntimeScene* scene);
    bool UnloadAndRemoveScene(RuntimeScene* scene);
    // The source's roots join the destination, then the source is unloaded and removed.
    virtual bool MergeScenes(RuntimeScene* source, RuntimeScene* destination);
    void UnloadAllScenes();

    // ---- Objects kept across single-scene loads ----------------------------------------------
    bool DontDestroyOnLoad(Object& object);
    void ClearDontDestroyOnLoad() { m_DontDestroyOnLoadIDs.clear(); }

    // Unused-asset collection root: no scene's level managers are ever collected.
    static void MarkLevelManagersForCollection(GCMarkingContext& context);

private:
    int CountLoadedScenes() const;
    RuntimeScene** FindScene(const RuntimeScene* scene);
    static void DeleteScene(RuntimeScene* scene);

    dynamic_array<RuntimeScene*> m_Scenes;
    RuntimeScene* m_ActiveScene = nullptr;
    // The last entry is the scene being integrated now.
    dynamic_array<RuntimeScene*> m_LoadingScenes;
    // Root game objects to keep across the next single-scene load, in registration order.
    dynamic_array<InstanceID> m_DontDestroyOnLoadIDs;
};

// The singleton, made and destroyed through the start-up table. The context is unused; tests
// call the pair directly.
RuntimeSceneManager& GetRuntimeSceneManager();
RuntimeSceneManager* GetRuntimeSceneManagerPtr();
void CreateRuntimeSceneManager(void* context = nullptr);
void DestroyRuntimeSceneManager(void* context = nullptr);
