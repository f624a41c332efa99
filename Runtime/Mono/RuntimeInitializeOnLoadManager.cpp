/*
 * Runs the listed script methods at player start-up, in two phases around the awakening of the
 * first scene's objects. Two global callbacks lead through RunPhase to the manager in its slot,
 * which takes the lists of that phase and finds each class and method by name just before invoking
 * it. Nothing found is kept between runs.
 */
#include "Runtime/Mono/RuntimeInitializeOnLoadManager.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"

RADIR_IMPLEMENT_OBJECT_CLASS(RuntimeInitializeOnLoadManager)
RADIR_IMPLEMENT_RUN_TRANSFER(RuntimeInitializeOnLoadManager)

namespace
{
// The start-up load of the first scene; scenes that scripts load run nothing here.
constexpr int kFirstSceneLoadMode = 2;

// The result points into the vector, so it holds only until the vector changes. ExecuteMethods
// therefore fetches its entries anew for each index.
template<class T> const T* At(const dynamic_array<T>& vector, int index)
{
    return index >= 0 && size_t(index) < vector.size() ? &vector[size_t(index)] : nullptr;
}

void RunPhase(int loadMode, bool before)
{
    if (loadMode != kFirstSceneLoadMode)
        return;
    // With no manager in the slot the phase passes without running anything.
    if (auto* manager
        = static_cast<RuntimeInitializeOnLoadManager*>(GetGameManagerPtr(kRuntimeInitializeOnLoadManagerSlot)))
        manager->ExecuteInitializeOnLoad(before);
}
} // namespace

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

RuntimeInitializeOnLoadManager::~RuntimeInitializeOnLoadManager() = default;

void RuntimeInitializeOnLoadManager::InitializeClass()
{
    GetGlobalCallbacks().sceneObjectsRegistered.Register(&RuntimeInitializeBeforeSceneLoadHook);
    GetGlobalCallbacks().sceneObjectsAwakened.Register(&RuntimeInitializeAfterSceneLoadHook);
}

// Has to name the same two hooks on the same two callbacks as InitializeClass, or one would stay
// registered.
void RuntimeInitializeOnLoadManager::CleanupClass()
{
    GetGlobalCallbacks().sceneObjectsRegistered.Unregister(&RuntimeInitializeBeforeSceneLoadHook);
    GetGlobalCallbacks().sceneObjectsAwakened.Unregister(&RuntimeInitializeAfterSceneLoadHook);
}

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(bool before)
{
    // Copies: the invoked methods may change what the manager holds.
    dynamic_array<int> radir = before ? beforeRadirMethodExecutionOrders : afterRadirMethodExecutionOrders;
    ExecuteMethods(radir);
    dynamic_array<int> game = before ? beforeMethodExecutionOrders : afterMethodExecutionOrders;
    ExecuteMethods(game);
}

void RuntimeInitializeOnLoadManager::ExecuteMethods(const dynamic_array<int>& order)
{
    // With two entries in classMethodInfos, an order of {2, 0} drops the 2, because At returns
    // null for it, and goes on to run entry 0.
    for (int index : order)
    {
        const ClassMethodInfo* methodInfo = At(classMethodInfos, index);
        const ClassInfo* classInfo = methodInfo != nullptr ? At(classInfos, methodInfo->classIndex) : nullptr;
        if (classInfo == nullptr)
            continue;
        const CoreString* assemblyName = At(assemblyNames, classInfo->assemblyNameIndex);
        const CoreString* namespaceName = At(namespaceNames, classInfo->namespaceIndex);
        if (assemblyName == nullptr || namespaceName == nullptr)
            continue;
        ScriptingClassPtr klass
            = ScriptingClassFromName(assemblyName->c_str(), namespaceName->c_str(), classInfo->className.c_str());
        if (klass == nullptr)
            continue;
        ScriptingMethodPtr method = ScriptingFindMethod(klass, methodInfo->methodName.c_str(), -1);
        if (method == nullptr)
            continue;
        // Comes last in the turn: nothing read from the vectors is needed after it, so the method
        // may change them.
        InvokeAndLogException(method, nullptr, nullptr);
    }
}

// The callback alone decides the phase: this one comes when the objects are registered, the other
// when they are awake.
void RuntimeInitializeBeforeSceneLoadHook(int, AwakeFromLoadQueue&, int loadMode)
{
    RunPhase(loadMode, true);
}

void RuntimeInitializeAfterSceneLoadHook(int, AwakeFromLoadQueue&, int loadMode)
{
    RunPhase(loadMode, false);
}
