#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Assets/AsyncOperation.h"
#include "ScriptApi/Assets/Scene.h"

#include <cstdint>

namespace RadirEngine::SceneManagement
{
// The active scene and scene loading by name. Mode 1 adds the scene to the loaded ones; any other
// mode replaces them. The synchronous forms finish the load in the next frame.
struct SceneManager : managed::Object
{
    static Scene GetActiveScene();
    static void LoadScene(managed::String* sceneName) { LoadSceneAsyncNameIndexInternal(sceneName, -1, false, true); }
    static void LoadSceneWithMode(managed::String* sceneName, int32_t mode)
    {
        LoadSceneAsyncNameIndexInternal(sceneName, -1, mode == 1, true);
    }
    static AsyncOperation* LoadSceneAsync(managed::String* sceneName)
    {
        return LoadSceneAsyncNameIndexInternal(sceneName, -1, false, false);
    }
    static AsyncOperation* LoadSceneAsyncWithMode(managed::String* sceneName, int32_t mode)
    {
        return LoadSceneAsyncNameIndexInternal(sceneName, -1, mode == 1, false);
    }

    static void INTERNAL_CALL_GetActiveScene(Scene& scene);
    // Null, with the reason logged, for a scene that is not in the build.
    static AsyncOperation* LoadSceneAsyncNameIndexInternal(
        managed::String* sceneName, int32_t sceneBuildIndex, bool isAdditive, bool mustCompleteNextFrame);
};
RADIR_MANAGED_TYPE(SceneManager);
} // namespace RadirEngine::SceneManagement
