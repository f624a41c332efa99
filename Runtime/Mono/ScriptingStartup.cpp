#include "Runtime/Mono/ScriptingStartup.h"

#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/AssetBindingCalls.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/EngineClassBindingCalls.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoBehaviourBindingCalls.h"
#include "Runtime/Mono/ObjectBindingCalls.h"
#include "Runtime/Mono/RectTransformUtilityCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/TransformBindingCalls.h"
#include "Runtime/Mono/ValueTypeCalls.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// Finalizers clean up on their own thread.
struct TrackedScriptingHandles
{
    std::mutex mutex;
    std::unordered_map<ScriptingObjectPtr, void (*)(ScriptingObjectPtr)> cleanups;
};

TrackedScriptingHandles& GetTrackedScriptingHandles()
{
    static TrackedScriptingHandles* s_Handles = new TrackedScriptingHandles();
    return *s_Handles;
}

std::vector<InternalCallRegistration>& GetRegistrations()
{
    static std::vector<InternalCallRegistration> registrations;
    return registrations;
}

void RouteRuntimeMessage(const char* message)
{
    WriteLogEntry(message, 0, "", 0, kLogModeError, 0);
}
} // namespace

void ScriptingAddInternalCall(const char* name, const void* implementation, const char* origin)
{
    managed::InternalCalls::Add(name, implementation, origin);
}

void AddEngineInternalCallRegistration(InternalCallRegistration registration)
{
    // A library's registration function may be handed in by every set-up that uses it; its calls
    // are registered once.
    std::vector<InternalCallRegistration>& registrations = GetRegistrations();
    if (std::find(registrations.begin(), registrations.end(), registration) == registrations.end())
        registrations.push_back(registration);
}

void RegisterEngineInternalCalls()
{
    static bool s_BridgeCallsAdded = false;
    static size_t s_RegistrationsRun = 0;
    if (!s_BridgeCallsAdded)
    {
        s_BridgeCallsAdded = true;
        RegisterEngineClassBindingCalls();
        RegisterAssetBindingCalls();
        RegisterObjectBindingCalls();
        RegisterTransformBindingCalls();
        RegisterRectTransformUtilityCalls();
        RegisterValueTypeCalls();
        RegisterCoroutineBindingCalls();
        RegisterMonoBehaviourBindingCalls();
    }
    // By index: a registration may add further ones to the list.
    std::vector<InternalCallRegistration>& registrations = GetRegistrations();
    for (; s_RegistrationsRun < registrations.size(); ++s_RegistrationsRun)
        registrations[s_RegistrationsRun]();
}

bool InitScriptingRuntime(
    const char* configurationFolder, const char* dataFolder, int argumentCount, const char* const* arguments)
{
    // The handler first: a refused registration is reported through it.
    managed::Runtime::SetMessageHandler(&RouteRuntimeMessage);
    RegisterEngineInternalCalls();
    RegisterEngineScriptImage();
    managed::Runtime::SetUnhandledExceptionPolicy(0);
    managed::Runtime::SetCommandLine(argumentCount, arguments);
    managed::Runtime::SetFolders(configurationFolder, dataFolder);
    // The runtime reports why it could not start through the message handler.
    if (!managed::Runtime::Start("RI2ZIZ Root Domain"))
        return false;
    InstallScriptingWrapperBinding();
    return true;
}

void ShutdownScriptingRuntime()
{
    // Handles that scripts dropped (a coroutine's, for one) free their native side now instead of
    // leaking it with the process.
    if (managed::Runtime::IsStarted())
        managed::Heap::CollectAndWaitForFinalizers();
    SetLogEntryCallback(nullptr);
    SetScriptingWrapperBinding(nullptr);
    // The handles in the class tables die with the runtime.
    ClearManagedClassTables();
    managed::Runtime::Shutdown();
    // No finalizer runs any more. Their releases handed to the main thread's next turn run now;
    // records whose handles the collector kept are freed with the runtime.
    GetBackgroundJobQueue().ExecuteMainThreadJobs();
    FreeCoroutinesHeldByManagedOnly();
    CleanUpTrackedScriptingHandles();
}

void TrackScriptingHandle(ScriptingObjectPtr wrapper, void (*cleanup)(ScriptingObjectPtr))
{
    TrackedScriptingHandles& handles = GetTrackedScriptingHandles();
    std::lock_guard lock(handles.mutex);
    handles.cleanups[wrapper] = cleanup;
}

void ForgetScriptingHandle(ScriptingObjectPtr wrapper)
{
    TrackedScriptingHandles& handles = GetTrackedScriptingHandles();
    std::lock_guard lock(handles.mutex);
    handles.cleanups.erase(wrapper);
}

void CleanUpTrackedScriptingHandles()
{
    // Swapped with an empty table, so that the table holds no memory once the handles are gone.
    std::unordered_map<ScriptingObjectPtr, void (*)(ScriptingObjectPtr)> cleanups;
    {
        TrackedScriptingHandles& handles = GetTrackedScriptingHandles();
        std::lock_guard lock(handles.mutex);
        cleanups.swap(handles.cleanups);
    }
    for (const auto& [wrapper, cleanup] : cleanups)
        cleanup(wrapper);
}
