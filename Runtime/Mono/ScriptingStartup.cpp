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
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/TransformBindingCalls.h"
#include "Runtime/Mono/ValueTypeCalls.h"

#include <vector>

namespace
{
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

void ScriptingAddInternalCall(const char* name, const void* implementation)
{
    managed::InternalCalls::Add(name, implementation);
}

void AddEngineInternalCallRegistration(InternalCallRegistration registration)
{
    GetRegistrations().push_back(registration);
}

void RegisterEngineInternalCalls()
{
    RegisterEngineClassBindingCalls();
    RegisterAssetBindingCalls();
    RegisterObjectBindingCalls();
    RegisterTransformBindingCalls();
    RegisterRectTransformUtilityCalls();
    RegisterValueTypeCalls();
    RegisterCoroutineBindingCalls();
    RegisterMonoBehaviourBindingCalls();
    for (InternalCallRegistration registration : GetRegistrations())
        registration();
}

bool InitScriptingRuntime(
    const char* configurationFolder, const char* dataFolder, int argumentCount, const char* const* arguments)
{
    RegisterEngineInternalCalls();
    RegisterEngineScriptImage();
    managed::Runtime::SetMessageHandler(&RouteRuntimeMessage);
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
}
