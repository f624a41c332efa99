/*
 * Forwards the script side of asynchronous loads to the engine and registers the operation
 * classes. State such as progress and priority is not kept in the script objects: each read or
 * write is an internal call that passes the object itself. The request classes derive from
 * AsyncOperation and add access to their result. ResourceRequest differs in that it gets its asset
 * through Resources::Load.
 */
#include "ScriptApi/Assets/AsyncOperation.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Assets/Resources.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
// The function type and the signature string are written separately here and in the other internal
// calls, so a change to one needs the same change to the other.
void AsyncOperation::InternalDestroy()
{
    RADIR_INTERNAL_CALL(void (*)(AsyncOperation*), "RadirEngine.AsyncOperation::InternalDestroy()")(this);
}

void AsyncOperation::Finalize()
{
    // The base finalizer is System.Object's, which does nothing: running it is running nothing,
    // so the release's exception passes on unchanged.
    InternalDestroy();
}

// Asks the engine on each call, so a loop that polls it sees the current state.
bool AsyncOperation::get_isDone()
{
    return RADIR_INTERNAL_CALL(bool (*)(AsyncOperation*), "RadirEngine.AsyncOperation::get_isDone()")(this);
}

float AsyncOperation::get_progress()
{
    return RADIR_INTERNAL_CALL(float (*)(AsyncOperation*), "RadirEngine.AsyncOperation::get_progress()")(this);
}

int32_t AsyncOperation::get_priority()
{
    return RADIR_INTERNAL_CALL(int32_t (*)(AsyncOperation*), "RadirEngine.AsyncOperation::get_priority()")(this);
}

// The value is passed on unaltered; the handling of negative numbers is on the engine's side, so a
// later get_priority may return something other than what was set.
void AsyncOperation::set_priority(int32_t priority)
{
    RADIR_INTERNAL_CALL(void (*)(AsyncOperation*, int32_t),
        "RadirEngine.AsyncOperation::set_priority(System.Int32)")(this, priority);
}

bool AsyncOperation::get_allowSceneActivation()
{
    return RADIR_INTERNAL_CALL(
        bool (*)(AsyncOperation*), "RadirEngine.AsyncOperation::get_allowSceneActivation()")(this);
}

// Like the priority, the flag is stored by the engine and not in a field here, so the getter reads
// it back through its own internal call.
void AsyncOperation::set_allowSceneActivation(bool allow)
{
    RADIR_INTERNAL_CALL(void (*)(AsyncOperation*, bool),
        "RadirEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)")(this, allow);
}

RADIR_MANAGED_CLASS(AsyncOperation, CoroutineWaitBase, "RadirEngine", "AsyncOperation")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(InternalDestroy).Private();
    // Registered as an override of System.Object's finalizer with family access. The request
    // classes below register no finalizer and so inherit this one, which releases their operation
    // too.
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(get_isDone);
    RADIR_METHOD(get_progress);
    RADIR_METHOD(get_priority);
    RADIR_METHOD(set_priority);
    RADIR_METHOD(get_allowSceneActivation);
    RADIR_METHOD(set_allowSceneActivation);
}

// The result is requested from the engine on each read and is not cached in the request object.
Object* AssetBundleCreateRequest::get_assetBundle()
{
    return RADIR_INTERNAL_CALL(RadirEngine::Object* (*)(AssetBundleCreateRequest*),
        "RadirEngine.AssetBundleCreateRequest::get_assetBundle()")(this);
}

void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    RADIR_INTERNAL_CALL(void (*)(AssetBundleCreateRequest*),
        "RadirEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()")(this);
}

RADIR_MANAGED_CLASS(AssetBundleCreateRequest, AsyncOperation, "RadirEngine", "AssetBundleCreateRequest")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_assetBundle);
    RADIR_METHOD(DisableCompatibilityChecks);
}

Object* AssetBundleRequest::get_asset()
{
    return RADIR_INTERNAL_CALL(RadirEngine::Object* (*)(AssetBundleRequest*), "RadirEngine.AssetBundleRequest::get_asset()")(this);
}

// Since each read builds another array, a caller that loops over the assets should read this once
// and keep the result.
managed::ArrayOf<Object*>* AssetBundleRequest::get_allAssets()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<RadirEngine::Object*>* (*)(AssetBundleRequest*),
        "RadirEngine.AssetBundleRequest::get_allAssets()")(this);
}

RADIR_MANAGED_CLASS(AssetBundleRequest, AsyncOperation, "RadirEngine", "AssetBundleRequest")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_asset);
    RADIR_METHOD(get_allAssets);
}

// Looks the asset up again by m_Path and m_Type on each read and does not consult the operation:
// neither m_Ptr nor get_isDone is checked here. Both fields must be set before the first read, and
// a null m_Type raises as it does in Resources::Load.
Object* ResourceRequest::get_asset()
{
    return Resources::Load(m_Path, m_Type);
}

RADIR_MANAGED_CLASS(ResourceRequest, AsyncOperation, "RadirEngine", "ResourceRequest")
{
    // These two fields come after the inherited m_Ptr, in the order the struct declares them.
    // Internal access keeps them from scripts outside the assembly.
    RADIR_FIELD(m_Path).Internal();
    RADIR_FIELD(m_Type).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_asset);
}
} // namespace RadirEngine
