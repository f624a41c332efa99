/*
 * Implements scene equality and the name lookup for a value that holds just a handle. The name is
 * not stored with the scene, so each read asks the engine for it by handle.
 */
#include "ScriptApi/Assets/Scene.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Math/ValueHash.h"

namespace RadirEngine::SceneManagement
{
bool Scene::Equals(managed::Object* other)
{
    Scene scene;
    // The handle is compared only after the unboxing succeeds; otherwise the local scene was never
    // filled in and must not be read.
    return UnboxExactly(other, scene) && scene.m_Handle == m_Handle;
}

managed::String* Scene::GetNameInternal(int32_t sceneHandle)
{
    return RADIR_INTERNAL_CALL(managed::String* (*)(int32_t),
        "RadirEngine.SceneManagement.Scene::GetNameInternal(System.Int32)")(sceneHandle);
}

RADIR_MANAGED_STRUCT(Scene, "RadirEngine.SceneManagement", "Scene")
{
    RADIR_FIELD(m_Handle).Private();
    RADIR_METHOD(GetHandle);
    RADIR_METHOD(GetName);
    // GetName is registered a second time under the getter's name, so both names run the same
    // code.
    RADIR_METHOD_AS("get_name", &Scene::GetName);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetNameInternal).Private();
}
} // namespace RadirEngine::SceneManagement
