#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/CoroutineWaitBase.h"

#include <cstdint>

namespace RadirEngine
{
struct Object;

// A running asynchronous operation a coroutine can yield; its field is the native operation,
// of which the script object holds one reference. Only the engine makes these: the constructors
// run the base constructor and nothing else. Every member raises System.NullReferenceException
// "GetRef" on a null handle.
struct AsyncOperation : CoroutineWaitBase
{
    void* m_Ptr;

    void Construct() { }
    // Gives the script's reference back; the operation lives on while the engine holds its own.
    void InternalDestroy();
    // InternalDestroy, then the base finalizer even when it raised; that exception passes on.
    void Finalize();
    bool get_isDone();
    float get_progress();
    int32_t get_priority();
    // A negative priority is logged and 0 is used.
    void set_priority(int32_t priority);
    bool get_allowSceneActivation();
    void set_allowSceneActivation(bool allow);
};
RADIR_MANAGED_TYPE(AsyncOperation);

// An asset-bundle load: the bundle once loaded.
struct AssetBundleCreateRequest : AsyncOperation
{
    void Construct() { }
    // Null while nothing is loaded.
    RadirEngine::Object* get_assetBundle();
    void DisableCompatibilityChecks();
};
RADIR_MANAGED_TYPE(AssetBundleCreateRequest);

// A bundle asset load: once done, its asset or every matched asset.
struct AssetBundleRequest : AsyncOperation
{
    void Construct() { }
    RadirEngine::Object* get_asset();
    // A new array on every read.
    managed::ArrayOf<RadirEngine::Object*>* get_allAssets();
};
RADIR_MANAGED_TYPE(AssetBundleRequest);

// A resource load: the path and type asked for follow the operation.
struct ResourceRequest : AsyncOperation
{
    managed::String* m_Path;
    managed::SystemType* m_Type;

    void Construct() { }
    // Loads the resource when read.
    RadirEngine::Object* get_asset();
};
RADIR_MANAGED_TYPE(ResourceRequest);
} // namespace RadirEngine
