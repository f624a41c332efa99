#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <string_view>

class AwakeFromLoadQueue;
class Object;
class Transform;
struct GCMarkingContext;

// One scene in memory: the root Transforms its file (or run-time code) brought in, the four
// per-scene settings managers that came with it, and where it was loaded from. Records are
// created, changed and destroyed by the scene manager only.
//
// Threads: main thread only; the loading thread never touches a record.
class RuntimeScene
{
public:
    enum LoadState : int
    {
        kNotLoaded = 0,
        kLoading = 1,
        kLoaded = 2,
    };

    // Level managers in the order of the manager table's level slots (23 to 26).
    static constexpr int kLevelManagerCount = 4;

    // A new handle, the path and its derived name, no level managers, no roots, not loaded.
    RuntimeScene(std::string_view scenePath, std::string_view sharedAssetsPath, int buildIndex);
    RuntimeScene(const RuntimeScene&) = delete;
    RuntimeScene& operator=(const RuntimeScene&) = delete;
    // Unlinks whatever roots are still listed; destroys nothing.
    ~RuntimeScene();

    int GetHandle() const { return m_SceneHandle; }
    const CoreString& GetScenePath() const { return m_ScenePath; }
    const CoreString& GetSceneName() const { return m_SceneName; }
    const CoreString& GetSharedAssetsPath() const { return m_SharedAssetsPath; }
    int GetBuildIndex() const { return m_BuildIndex; }
    LoadState GetLoadState() const { return m_LoadState; }
    bool IsLoaded() const { return m_LoadState == kLoaded; }

    // The path and the name derived from it.
    void SetPath(std::string_view scenePath);
    void SetSceneName(std::string_view name) { m_SceneName = name; }
    void SetLoadState(LoadState state) { m_LoadState = state; }

    // ---- Level managers ----------------------------------------------------------------------
    InstanceID GetLevelManagerID(int slot) const { return m_LevelManagerIDs[slot]; }
    // Dereferenced like a persistent reference: null for 0, else the live or loaded object.
    Object* GetLevelManager(int slot) const;
    // Picks the scene's managers out of its loaded objects; classes that brought none get a
    // default one.
    void CollectLevelManagers(const AwakeFromLoadQueue& loadedObjects);
    void CreateDefaultLevelManagers();
    // Installs the managers present into the manager table; absent ones leave their slots alone.
    void ActivateLevelManagers() const;
    void DestroyLevelManagers();
    void MarkLevelManagers(GCMarkingContext& context) const;

    // ---- Root list ---------------------------------------------------------------------------
    // Appends the Transform and records this scene in it, unless it is listed somewhere already.
    void AddRootTransform(Transform& transform);
    void UnlinkRoots();
    // Destroys the game object of every root, first to last.
    void DestroyRoots();
    // Moves every root, in order, to the end of the destination's list and points it there.
    void MoveRootsTo(RuntimeScene& destination);
    const List<Transform>& GetRoots() const { return m_RootTransforms; }
    size_t GetRootCount() const { return m_RootTransforms.size(); }

private:
    void CollectLevelManagerEntry(int slot, int classID, InstanceID instanceID);

    int m_SceneHandle;
    CoreString m_ScenePath;
    CoreString m_SceneName;
    CoreString m_SharedAssetsPath;
    int m_BuildIndex;
    LoadState m_LoadState = kNotLoaded;
    InstanceID m_LevelManagerIDs[kLevelManagerCount] = {};
    List<Transform> m_RootTransforms;
};
