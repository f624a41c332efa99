/*
 * Implements the script calls of Application and DebugLogHandler as thin functions over the
 * player, the log and the screenshot queue. RegisterApplicationBindingCalls binds them to their
 * script names. Log entries also travel the other way: while scripts have a log callback defined,
 * a hook on the global log callbacks passes each entry to a managed method.
 */
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/CommandLine/EngineFolders.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"

namespace
{
bool ApplicationGetIsPlaying()
{
    return IsPlayModeActive();
}

bool ApplicationGetIsEditor()
{
    // Constant, as this code runs in a player.
    return false;
}

int32_t ApplicationGetPlatform()
{
    return GetRuntimePlatform();
}

ScriptingStringPtr ApplicationGetPersistentDataPath()
{
    return ScriptingStringNew(GetPersistentDataFolder().c_str());
}

void ApplicationSetTargetFrameRate(int32_t rate)
{
    SetTargetFrameRate(rate);
}

// Runs on whichever thread wrote the entry; it takes no lock of its own.
void ForwardLogMessageToScripts(const char* message, const char* stackTrace, int logType, bool isMainThread)
{
    const CoreScriptingClasses* classes = GetCoreScriptingClassesPtr();
    // Entries can be logged while scripting is not up; they are then simply not forwarded.
    if (GetScriptingManagerPtr() == nullptr || ScriptingGetDomain() == nullptr || classes == nullptr
        || classes->callLogCallback == nullptr)
        return;
    ScriptingInvocation invocation(classes->callLogCallback);
    // Arguments go by position, so their order and types must match the managed method's
    // parameters.
    invocation.arguments.AddString(message);
    invocation.arguments.AddString(stackTrace);
    invocation.arguments.AddInt(logType);
    invocation.arguments.AddBoolean(isMainThread);
    // An exception thrown by the script callback ends in this local. Logging it here could trigger
    // this same hook again.
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

void ApplicationSetLogCallbackDefined(bool defined)
{
    auto& hooks = GetGlobalCallbacks().logMessage;
    // The registration check keeps the hook single: defining the callback twice would otherwise
    // deliver each message twice. Unregistering needs the same function pointer that was
    // registered.
    if (!defined)
        hooks.Unregister(&ForwardLogMessageToScripts);
    else if (!hooks.IsRegistered(&ForwardLogMessageToScripts))
        hooks.Register(&ForwardLogMessageToScripts);
}

int32_t ContextInstanceID(ScriptingObjectPtr context)
{
    // 0 stands for a log entry without a context object.
    return context != nullptr ? ScriptingObjectGetInstanceID(context) : 0;
}

void DebugLogHandlerLog(int32_t logType, ScriptingStringPtr message, ScriptingObjectPtr context)
{
    // The script's own file and line when its log call recorded them, else this binding's.
    const LogSourcePosition* caller = GetScriptLogSourcePosition();
    // The converted message is a temporary that lives until this call returns, so its pointer is
    // valid only during the call.
    WriteLogEntry(ScriptingStringToUTF8(message).c_str(), 0,
        caller != nullptr ? caller->file : "DebugLogHandlerBindings.cpp", caller != nullptr ? caller->line : 37,
        LogMode(ScriptLogTypeToLogMode(logType)), ContextInstanceID(context));
}

void ApplicationCaptureScreenshot(ScriptingStringPtr fileName, int32_t superSize)
{
    // Only queues the request; the image is taken later by CaptureScreenshotIfRequested.
    // QueueScreenshot builds its own path string, so the temporary name may die after the call,
    // and it limits the super size to 0..16.
    QueueScreenshot(ScriptingStringToUTF8(fileName).c_str(), superSize);
}

void DebugLogHandlerLogException(ScriptingExceptionPtr exception, ScriptingObjectPtr context)
{
    LogScriptingException(exception, ContextInstanceID(context), "");
}
} // namespace

// Maps a script log type to mode bits; type 3, for example, gives 0x4400. Each result contains the
// bit 0x4000.
int ScriptLogTypeToLogMode(int logType)
{
    switch (logType)
    {
    case 0: return 0x4100;
    case 2: return 0x4200;
    case 3: return 0x4400;
    case 4: return 0x24000;
    // Type 1 has no case of its own and lands here together with any unknown value.
    default: return 0x204000;
    }
}

void RegisterApplicationBindingCalls()
{
    // The names are matched as text with the script side, so a misspelt one is not caught by the
    // compiler. Static, so the entries stay valid after this function returns.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Application::get_isEditor", ApplicationGetIsEditor),
        RADIR_ENGINE_CALL("Application::get_isPlaying", ApplicationGetIsPlaying),
        RADIR_ENGINE_CALL("Application::get_persistentDataPath", ApplicationGetPersistentDataPath),
        RADIR_ENGINE_CALL("Application::get_platform", ApplicationGetPlatform),
        RADIR_ENGINE_CALL("Application::set_targetFrameRate", ApplicationSetTargetFrameRate),
        RADIR_ENGINE_CALL("Application::SetLogCallbackDefined", ApplicationSetLogCallbackDefined),
        RADIR_ENGINE_CALL("Application::CaptureScreenshot", ApplicationCaptureScreenshot),
        RADIR_ENGINE_CALL("DebugLogHandler::Internal_Log", DebugLogHandlerLog),
        RADIR_ENGINE_CALL("DebugLogHandler::Internal_LogException", DebugLogHandlerLogException),
    };
    ScriptingAddInternalCalls(calls);
}
