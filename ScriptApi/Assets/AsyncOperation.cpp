#include "ScriptApi/Assets/AsyncOperation.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(AsyncOperation, CoroutineWaitBase, "RadirEngine", "AsyncOperation")
{
    RADIR_FIELD(m_Ptr).Internal();
}

RADIR_MANAGED_CLASS(AssetBundleCreateRequest, AsyncOperation, "RadirEngine", "AssetBundleCreateRequest") { }

RADIR_MANAGED_CLASS(AssetBundleRequest, AsyncOperation, "RadirEngine", "AssetBundleRequest") { }

RADIR_MANAGED_CLASS(ResourceRequest, AsyncOperation, "RadirEngine", "ResourceRequest")
{
    RADIR_FIELD(m_Path).Internal();
    RADIR_FIELD(m_Type).Internal();
}
} // namespace RadirEngine
