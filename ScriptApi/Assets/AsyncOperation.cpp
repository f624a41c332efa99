#include "ScriptApi/Assets/AsyncOperation.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(AsyncOperation, CoroutineWaitBase, "RadirEngine", "AsyncOperation")
{
    RADIR_FIELD(m_Ptr).Internal();
}

RADIR_MANAGED_CLASS(AssetBundleCreateRequest, AsyncOperation, "RadirEngine", "AssetBundleCreateRequest") { }

Object* AssetBundleRequest::get_asset()
{
    return RADIR_INTERNAL_CALL(RadirEngine::Object* (*)(AssetBundleRequest*), "RadirEngine.AssetBundleRequest::get_asset()")(this);
}

managed::ArrayOf<Object*>* AssetBundleRequest::get_allAssets()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<RadirEngine::Object*>* (*)(AssetBundleRequest*),
        "RadirEngine.AssetBundleRequest::get_allAssets()")(this);
}

RADIR_MANAGED_CLASS(AssetBundleRequest, AsyncOperation, "RadirEngine", "AssetBundleRequest")
{
    RADIR_METHOD(get_asset);
    RADIR_METHOD(get_allAssets);
}

RADIR_MANAGED_CLASS(ResourceRequest, AsyncOperation, "RadirEngine", "ResourceRequest")
{
    RADIR_FIELD(m_Path).Internal();
    RADIR_FIELD(m_Type).Internal();
}
} // namespace RadirEngine
