#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Core/CoroutineWaitBase.h"

namespace RadirEngine
{
// A running asynchronous operation a coroutine can yield; its field is the native operation,
// of which the script object holds one reference. Only the engine makes these.
struct AsyncOperation : CoroutineWaitBase
{
    void* m_Ptr;
};
RADIR_MANAGED_TYPE(AsyncOperation);

struct AssetBundleCreateRequest : AsyncOperation
{
};
RADIR_MANAGED_TYPE(AssetBundleCreateRequest);

struct Object;

// A bundle asset load: once done, its asset or every matched asset.
struct AssetBundleRequest : AsyncOperation
{
    RadirEngine::Object* get_asset();
    managed::ArrayOf<RadirEngine::Object*>* get_allAssets();
};
RADIR_MANAGED_TYPE(AssetBundleRequest);

// A resource load: the path and type asked for follow the operation.
struct ResourceRequest : AsyncOperation
{
    managed::String* m_Path;
    managed::SystemType* m_Type;
};
RADIR_MANAGED_TYPE(ResourceRequest);
} // namespace RadirEngine
