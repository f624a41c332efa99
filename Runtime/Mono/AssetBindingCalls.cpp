/*
 * Gives scripts their native entry points for asset bundle requests, asynchronous operations,
 * resource loading, scene queries and scriptable objects. A call on an operation reads the native
 * pointer from the wrapper's handle slot, and the bundle calls then narrow it with a dynamic_cast,
 * so a request of another kind yields null or an empty array. Native results travel back as
 * managed wrappers, strings or integer handles. RegisterAssetBindingCalls binds the functions to
 * their script names and has to run before scripts use them.
 */
#include "Runtime/Mono/AssetBindingCalls.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ComponentSearch.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/AsyncOperation.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"

#include <algorithm>

namespace
{
// The slot holds an AsyncOperation pointer whatever the concrete kind, so callers that need a
// derived class go through dynamic_cast from this reference.
AsyncOperation& OperationOf(ScriptingObjectPtr wrapper)
{
    return *ScriptingHandleToNative<AsyncOperation>(wrapper);
}

// A create request made by another operation kind has no bundle to give.
AssetBundleLoadFromAsyncOperation* BundleLoadOf(ScriptingObjectPtr wrapper)
{
    return dynamic_cast<AssetBundleLoadFromAsyncOperation*>(&OperationOf(wrapper));
}

ScriptingObjectPtr AssetBundleCreateRequestGetAssetBundle(ScriptingObjectPtr wrapper)
{
    AssetBundleLoadFromAsyncOperation* load = BundleLoadOf(wrapper);
    // An ID of 0 stands for "no bundle", so an operation of another kind and a load that has no
    // bundle to name take the same path and answer null.
    const InstanceID bundle = load != nullptr ? load->GetAssetBundleInstanceID() : 0;
    return bundle != 0 ? GetManagedWrapperForInstanceID(bundle) : nullptr;
}

void AssetBundleCreateRequestDisableCompatibilityChecks(ScriptingObjectPtr wrapper)
{
    // On any other kind of operation the call does nothing and reports nothing.
    if (AssetBundleLoadFromAsyncOperation* load = BundleLoadOf(wrapper))
        load->DisableCompatibilityChecks();
}

// Null for an operation that is not a bundle asset request; of the two getters that follow, one
// then answers null and the other an empty array.
AssetBundleLoadAssetOperation* BundleAssetRequestOf(ScriptingObjectPtr wrapper)
{
    return dynamic_cast<AssetBundleLoadAssetOperation*>(&OperationOf(wrapper));
}

ScriptingObjectPtr AssetBundleRequestGetAsset(ScriptingObjectPtr wrapper)
{
    AssetBundleLoadAssetOperation* request = BundleAssetRequestOf(wrapper);
    return request != nullptr ? GetAssetBundleRequestAsset(*request) : nullptr;
}

// Collects into a vector first because the array's length is fixed when it is created. An
// unfinished request or one of another kind leaves the vector empty, so the script gets an array
// of length 0 rather than null.
ScriptingObjectPtr AssetBundleRequestGetAllAssets(ScriptingObjectPtr wrapper)
{
    std::vector<ScriptingObjectPtr> results;
    if (AssetBundleLoadAssetOperation* request = BundleAssetRequestOf(wrapper))
        GetAssetBundleRequestAssets(*request, results, false);
    // The element class is the common object class whatever type was requested, and the elements
    // are references, hence the pointer size.
    ScriptingArrayPtr array = ScriptingArrayNew(GetCoreScriptingClasses().object, sizeof(void*), uint32_t(results.size()));
    for (uint32_t i = 0; i < results.size(); ++i)
        ScriptingArraySetRef(array, i, results[i]);
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

// The finalizer drops the script's reference; the loading thread may still hold its own.
void AsyncOperationInternalDestroy(ScriptingObjectPtr wrapper)
{
    // The order matters: the operation is fetched while the slot still holds it, and the slot is
    // cleared before Release, which may free the operation. The wrapper is thus never left
    // pointing at a freed one.
    AsyncOperation& operation = OperationOf(wrapper);
    *ScriptingHandleSlot(wrapper) = nullptr;
    operation.Release();
}

bool AsyncOperationGetIsDone(ScriptingObjectPtr wrapper)
{
    return OperationOf(wrapper).IsDone();
}

float AsyncOperationGetProgress(ScriptingObjectPtr wrapper)
{
    return OperationOf(wrapper).GetProgress();
}

int32_t AsyncOperationGetPriority(ScriptingObjectPtr wrapper)
{
    return OperationOf(wrapper).GetPriority();
}

// The negative value is reported even when the handle turns out to be null.
void AsyncOperationSetPriority(ScriptingObjectPtr wrapper, int32_t priority)
{
    // A negative priority is logged and then replaced, not dropped: -5 sets 0, while 3 passes
    // through unchanged.
    if (priority < 0)
    {
        WriteLogEntry("Priority can't be set to negative value", 0, "", 0, kLogModeError, 0);
        priority = 0;
    }
    OperationOf(wrapper).SetPriority(priority);
}

bool AsyncOperationGetAllowSceneActivation(ScriptingObjectPtr wrapper)
{
    return OperationOf(wrapper).GetAllowSceneActivation();
}

void AsyncOperationSetAllowSceneActivation(ScriptingObjectPtr wrapper, bool allow)
{
    OperationOf(wrapper).SetAllowSceneActivation(allow);
}

// Path separators and letter case do not matter; the entry's own object answers when its class
// fits, else a matching component of a prefab's root.
ScriptingObjectPtr FindResource(ScriptingStringPtr path, ScriptingObjectPtr systemType)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(systemType);
    CoreString text = ScriptingStringToUTF8(path);
    // "Props\Crate" is looked up as "Props/Crate". Letter case is not changed here, so ignoring it
    // is left to GetPathRange.
    std::replace(text.begin(), text.end(), '\\', '/');
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    // One path may name several entries, for example two assets of different types, so the entries
    // are tried in order until one suits the requested type.
    const ResourceManager::Range range = resources->GetPathRange(text.c_str());
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        // Its scripts and references first: a script asset read before its script reads no fields.
        resources->PreloadDependencies(entry->second.GetInstanceID());
        // The entry converts to an object pointer here; one that cannot be resolved is passed over
        // and the search goes on.
        Object* object = entry->second;
        if (object == nullptr)
            continue;
        ScriptingObjectPtr wrapper = GetManagedWrapper(object);
        // The entry's own object wins over its components. A missing wrapper or class does not end
        // the search, because a game object can still answer through the query below.
        if (wrapper != nullptr && klass != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            return wrapper;
        if (auto* gameObject = Object::DynamicCast<Radir::GameObject>(object))
        {
            // With singleResult set, the return value is used directly as the one component found.
            // Inactive objects are included so that a prefab saved inactive can still answer, and
            // a null result moves on to the next entry.
            ComponentSearchQuery query;
            query.gameObject = gameObject;
            query.systemType = systemType;
            query.singleResult = 1;
            query.includeInactive = 1;
            query.useSearchTypeAsArrayElement = 1;
            if (ScriptingObjectPtr component = FindComponentsOfType(query))
                return component;
        }
    }
    return nullptr;
}

// Whatever it found, the substances its materials queued are generated before it answers.
ScriptingObjectPtr ResourcesLoad(ScriptingStringPtr path, ScriptingObjectPtr systemType)
{
    // A missing type is refused before the path is looked up, since FindResource needs it both for
    // the class test and for the component query.
    if (systemType == nullptr)
        RaiseNullReference("(null)");
    ScriptingObjectPtr found = FindResource(path, systemType);
    // The result is held in a local so that this wait also happens when nothing was found. Without
    // hooks there is nothing to wait for.
    if (const ProceduralLoadingHooks* substances = GetProceduralLoadingHooks())
        substances->waitForAll();
    return found;
}

// The checks run from cheap to specific: null is ignored silently, while an object of the wrong
// kind is logged with its instance ID and left alive. Only an object that passes them all is
// deleted.
void UnloadAssetForScript(Object* object)
{
    if (object == nullptr)
        return;
    // An object created at run time has no stored asset behind it, so it is refused here rather
    // than deleted.
    if (!object->IsPersistent())
    {
        WriteLogEntry("UnloadAsset can only be used on assets;", 0, "", 0, kLogModeError, object->GetInstanceID());
        return;
    }
    const int classID = object->GetClassID();
    // Judged by its script's kind: a behaviour that merely lacks a game object is still a component.
    const bool scriptableObject
        = classID == kMonoBehaviourClassID && static_cast<MonoBehaviour*>(object)->IsScriptableObjectKind();
    // A scriptable object shares the MonoBehaviour class ID, which counts as a component, so the
    // last test needs the exemption. A Transform is refused, while a MonoBehaviour whose script is
    // of the scriptable object kind goes on to be deleted.
    if (Object::IsDerivedFromClassID(classID, kGameObjectClassID)
        || Object::IsDerivedFromClassID(classID, kAssetBundleClassID)
        || (!scriptableObject && Object::IsDerivedFromClassID(classID, kComponentClassID)))
    {
        WriteLogEntry("UnloadAsset may only be used on individual assets and can not be used on GameObject's / "
                      "Components or AssetBundles",
            0, "", 0, kLogModeError, object->GetInstanceID());
        return;
    }
    DeleteObjectUnderLock(object);
}

void ResourcesUnloadAsset(ScriptingObjectPtr wrapper)
{
    // A null wrapper and a wrapper whose cached native pointer is null both arrive as null, which
    // UnloadAssetForScript ignores.
    UnloadAssetForScript(wrapper != nullptr ? ScriptingObjectGetCachedPtr(wrapper) : nullptr);
}

// A scene crosses to scripts as an integer handle and not as a pointer. The struct is filled in
// through the caller's pointer, so its layout has to stay in step with the script's own scene
// struct.
struct ScriptScene
{
    int32_t handle;
};

void SceneManagerGetActiveScene(ScriptScene* result)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    RuntimeScene* scene = scenes != nullptr ? scenes->GetActiveScene() : nullptr;
    // The handle is written on every path, with 0 when there is no scene manager or no active
    // scene, so the caller's struct is never left unset.
    result->handle = scene != nullptr ? scene->GetHandle() : 0;
}

ScriptingObjectPtr SceneManagerLoadSceneAsync(
    ScriptingStringPtr name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    if (scenes == nullptr)
        return nullptr;
    // A null name is not converted; an empty string takes its place so that c_str() has something
    // to point at, and the build index is passed along either way.
    const CoreString sceneName = name != nullptr ? ScriptingStringToUTF8(name) : CoreString();
    LoadSceneOperation* operation
        = scenes->LoadSceneAsyncByNameOrIndex(sceneName.c_str(), buildIndex, additive, mustCompleteNextFrame);
    if (operation == nullptr)
        return nullptr;
    // The wrapper is made only once an operation exists, so a failed load gives null and not an
    // empty handle. The pointer is converted to AsyncOperation before it is stored because
    // OperationOf reads the slot as that type. No reference is added here, yet
    // AsyncOperationInternalDestroy releases one through this slot.
    ScriptingObjectPtr wrapper = ScriptingObjectNew(GetCoreScriptingClasses().asyncOperation);
    *ScriptingHandleSlot(wrapper) = static_cast<AsyncOperation*>(operation);
    return wrapper;
}

ScriptingObjectPtr ScriptableObjectCreateInstance(ScriptingStringPtr className)
{
    return CreateScriptableObjectByName(ScriptingStringToUTF8(className).c_str());
}

ScriptingObjectPtr ScriptableObjectCreateInstanceFromType(ScriptingObjectPtr systemType)
{
    return CreateScriptableObjectFromType(systemType, true);
}

// A handle that matches no scene gives a null string, as does a missing scene manager.
ScriptingStringPtr SceneGetNameInternal(int32_t handle)
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    RuntimeScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(handle) : nullptr;
    return scene != nullptr ? ScriptingStringNew(scene->GetSceneName().c_str()) : nullptr;
}
} // namespace

void GetAssetBundleRequestAssets(
    AssetBundleLoadAssetOperation& request, std::vector<ScriptingObjectPtr>& results, bool firstOnly)
{
    AssetBundle* bundle = request.GetAssetBundle();
    // Results are appended and the vector is not cleared, so on this early return the caller's
    // vector stays as it was.
    if (!request.IsDone() || bundle == nullptr)
        return;
    if (request.IsMainAssetRequest())
    {
        // The main asset is a single reference outside the matched range, and it is added without
        // a test against the requested type.
        if (Object* main = DereferencePPtr(bundle->m_MainAsset.asset))
        {
            if (ScriptingObjectPtr wrapper = GetManagedWrapper(main))
                results.push_back(wrapper);
        }
        return;
    }
    // The request keeps its type as an untyped const pointer, so it is cast back to a class here.
    // A null type accepts every class.
    const ScriptingClassPtr type = static_cast<ScriptingClassPtr>(const_cast<void*>(request.GetRequestedType()));
    for (auto entry = request.GetFirst(); entry != request.GetLast(); ++entry)
    {
        Object* asset = DereferencePPtr(entry->second.asset);
        ScriptingObjectPtr wrapper = asset != nullptr ? GetManagedWrapper(asset) : nullptr;
        // Entries that fail to resolve or do not fit are skipped and do not count as the first. If
        // the type fits only the second and third of three entries, the full query returns both
        // and firstOnly returns the second.
        if (wrapper == nullptr || (type != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), type)))
            continue;
        results.push_back(wrapper);
        // Stopping here also avoids resolving and wrapping the remaining entries.
        if (firstOnly)
            return;
    }
}

ScriptingObjectPtr GetAssetBundleRequestAsset(AssetBundleLoadAssetOperation& request)
{
    std::vector<ScriptingObjectPtr> results;
    GetAssetBundleRequestAssets(request, results, true);
    return results.empty() ? nullptr : results.front();
}

// The names are what script code is matched by, so a renamed script method needs its row changed
// too. The table is static, so its rows stay valid after this function returns.
void RegisterAssetBindingCalls()
{
    // Grouped by class, classes in case-insensitive order.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("AssetBundleCreateRequest::DisableCompatibilityChecks",
            AssetBundleCreateRequestDisableCompatibilityChecks),
        RADIR_ENGINE_CALL("AssetBundleCreateRequest::get_assetBundle", AssetBundleCreateRequestGetAssetBundle),
        RADIR_ENGINE_CALL("AssetBundleRequest::get_allAssets", AssetBundleRequestGetAllAssets),
        RADIR_ENGINE_CALL("AssetBundleRequest::get_asset", AssetBundleRequestGetAsset),
        RADIR_ENGINE_CALL("AsyncOperation::get_allowSceneActivation", AsyncOperationGetAllowSceneActivation),
        RADIR_ENGINE_CALL("AsyncOperation::get_isDone", AsyncOperationGetIsDone),
        RADIR_ENGINE_CALL("AsyncOperation::get_priority", AsyncOperationGetPriority),
        RADIR_ENGINE_CALL("AsyncOperation::get_progress", AsyncOperationGetProgress),
        RADIR_ENGINE_CALL("AsyncOperation::InternalDestroy", AsyncOperationInternalDestroy),
        RADIR_ENGINE_CALL("AsyncOperation::set_allowSceneActivation", AsyncOperationSetAllowSceneActivation),
        RADIR_ENGINE_CALL("AsyncOperation::set_priority", AsyncOperationSetPriority),
        RADIR_ENGINE_CALL("Resources::Load", ResourcesLoad),
        RADIR_ENGINE_CALL("Resources::UnloadAsset", ResourcesUnloadAsset),
        RADIR_ENGINE_CALL("SceneManagement.Scene::GetNameInternal", SceneGetNameInternal),
        RADIR_ENGINE_CALL("SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene", SceneManagerGetActiveScene),
        RADIR_ENGINE_CALL("SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal", SceneManagerLoadSceneAsync),
        RADIR_ENGINE_CALL("ScriptableObject::CreateInstance", ScriptableObjectCreateInstance),
        RADIR_ENGINE_CALL("ScriptableObject::CreateInstanceFromType", ScriptableObjectCreateInstanceFromType),
        RADIR_ENGINE_CALL("ScriptableObject::Internal_CreateScriptableObject", BindScriptableObjectConstructedWithNew),
    };
    ScriptingAddInternalCalls(calls);
}
