/*
 * Routes the scene calls of scripts to the engine. The four load methods differ only in the flags
 * they hand to LoadSceneAsyncNameIndexInternal, and the active scene comes back through a
 * reference parameter.
 */
#include "ScriptApi/Assets/SceneManager.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine::SceneManagement
{
Scene SceneManager::GetActiveScene()
{
    // Zeroed first, so the handle has a defined value before the engine writes to it through the
    // reference.
    Scene scene {};
    INTERNAL_CALL_GetActiveScene(scene);
    return scene;
}

void SceneManager::INTERNAL_CALL_GetActiveScene(Scene& scene)
{
    RADIR_INTERNAL_CALL(void (*)(Scene*),
        "RadirEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(RadirEngine.SceneManagement.Scene&)")(
        &scene);
}

// The public forms pass -1 as the build index, so the scene is found by name. LoadSceneWithMode
// with mode 1 arrives as (name, -1, true, true), and LoadSceneAsync as (name, -1, false, false).
AsyncOperation* SceneManager::LoadSceneAsyncNameIndexInternal(
    managed::String* sceneName, int32_t sceneBuildIndex, bool isAdditive, bool mustCompleteNextFrame)
{
    return RADIR_INTERNAL_CALL(AsyncOperation* (*)(managed::String*, int32_t, bool, bool),
        "RadirEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System."
        "Boolean,System.Boolean)")(sceneName, sceneBuildIndex, isAdditive, mustCompleteNextFrame);
}

RADIR_MANAGED_CLASS(SceneManager, managed::Object, "RadirEngine.SceneManagement", "SceneManager")
{
    builder.Sealed();
    RADIR_METHOD(GetActiveScene);
    RADIR_METHOD(LoadScene);
    // The forms with a mode have their own C++ names but share the managed name, so scripts see
    // them as overloads.
    RADIR_METHOD_AS("LoadScene", &SceneManager::LoadSceneWithMode);
    RADIR_METHOD(LoadSceneAsync);
    RADIR_METHOD_AS("LoadSceneAsync", &SceneManager::LoadSceneAsyncWithMode);
    RADIR_METHOD(INTERNAL_CALL_GetActiveScene).Private();
    RADIR_METHOD(LoadSceneAsyncNameIndexInternal).Private();
}
} // namespace RadirEngine::SceneManagement
