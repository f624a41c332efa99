#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"

#include <cstdint>
#include <utility>

class RuntimeScene;

// Every live GameObject that is neither persistent nor kept by hide flag 4: what the world
// unload of a single-scene load destroys.
void CollectGameObjectsToUnload(dynamic_array<InstanceID>& instanceIDs);

// Loads one scene: its shared-assets file and scene file are read on the loading thread, streamed
// classes integrate while the load goes on, and everything else waits in the awake queue for the
// activation on the main thread, at the earliest one frame after the loading half ended.
//
// A scene file that cannot be read still completes with progress 1 and a loaded (empty) scene,
// as callers expect; the error is logged and HasFailed tells it apart.
class LoadSceneOperation : public LoadOperation
{
public:
    // The scene record must be the scene manager's; loadMode 0 single, 1 additive, 2 first scene.
    LoadSceneOperation(RuntimeScene* scene, const char* scenePath, int loadMode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }
    bool NeedsImmediateCompletion() override { return m_MustCompleteNextFrame; }

    void RunOnLoadingThread() override;
    bool IntegrateWithinBudget(int milliseconds) override;
    void IntegrateMainThread() override;

    // Main thread once the operation is done, or any thread after the loading half.
    bool HasFailed() const { return m_Failed; }
    RuntimeScene* GetScene() const { return m_Scene; }
    const CoreString& GetScenePath() const { return m_ScenePath; }
    int GetLoadMode() const { return m_LoadMode; }

protected:
    // Drops a scene record that never finished loading (the operation was abandoned).
    ~LoadSceneOperation() override;

private:
    void CheckReadable(const char* path);
    void BuildPreloadList(dynamic_array<InstanceID>& preloadList);
    void RefuseGameObjectsWithoutTransform();
    void AwakeSceneObjects();
    void ActivateSingleOrFirstScene();

    RuntimeScene* m_Scene;
    CoreString m_ScenePath;
    CoreString m_SharedAssetsPath;
    AwakeFromLoadQueue m_AwakeQueue;
    // The scene's game objects with their path ids, for the errors that name them; written on the
    // loading thread, read on the main thread after it.
    dynamic_array<std::pair<InstanceID, int64_t>> m_GameObjectPathIDs;
    int m_LoadMode;
    bool m_AllowSceneActivation = true;
    bool m_Ready = false;
    bool m_MustCompleteNextFrame;
    bool m_Failed = false;
    int m_BuildIndex = -1;
    int m_SceneHandle = 0;
};
