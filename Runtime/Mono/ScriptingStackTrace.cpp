/*
 * Produces the stack traces of log entries and logs managed exceptions, leaving the text work to
 * methods of the managed StackTraceUtility class. For an ordinary entry LogEntryStackTraceCallback
 * extracts the current managed stack and postprocesses it. For an exception LogScriptingException
 * first collects message and trace, then parks pointers to the trace texts in a thread-local
 * record while it writes the entry, so that the callback can hand back the trace of the throw.
 * Where a helper method is not found, its step is left out.
 */
#include "Runtime/Mono/ScriptingStackTrace.h"

#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"

#include <atomic>

namespace
{
// The script library's stack-trace helpers live on RadirEngine.StackTraceUtility.
ScriptingMethodPtr FindStackTraceUtilityMethod(const char* name, int argumentCount)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    ScriptingClassPtr klass = manager->GetScriptingClass("RadirEngine.dll", "RadirEngine", "StackTraceUtility");
    if (klass == nullptr)
        return nullptr;
    return ScriptingFindMethod(klass, name, argumentCount);
}

std::atomic<bool> s_ProjectFolderSet {false};

// The stack texts of the exception being logged on this thread: the entry carries the trace of
// where it was thrown, not of the engine code that logs it.
struct PendingExceptionTrace
{
    const CoreString* processed;
    const CoreString* raw;
};
constinit thread_local PendingExceptionTrace t_PendingExceptionTrace {nullptr, nullptr};
} // namespace

// The caller learns of an exception from the log alone, where it is entered with instance id 0.
ScriptingObjectPtr InvokeAndLogException(ScriptingMethodPtr method, ScriptingObjectPtr target, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = method->Invoke(target, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
    return result;
}

void PostprocessScriptingStackTrace(const char* stackTrace, CoreString& processed)
{
    // exchange sets the flag before the helper runs. If the helper throws, InvokeAndLogException
    // logs that and arrives here again, and the flag already set stops the recursion.
    if (!s_ProjectFolderSet.exchange(true))
    {
        if (ScriptingMethodPtr setFolder = FindStackTraceUtilityMethod("SetProjectFolder", 1))
        {
            void* arguments[] = {ScriptingStringNew("RI2ZIZTOBEIMPLEMENTED")};
            InvokeAndLogException(setFolder, nullptr, arguments);
        }
    }
    ScriptingMethodPtr postprocess = FindStackTraceUtilityMethod("PostprocessStacktrace", 2);
    if (postprocess == nullptr)
        return;
    bool full = true;
    // The runtime takes a reference argument as the object pointer itself and a value type by
    // address, hence &full.
    void* arguments[] = {ScriptingStringNew(stackTrace), &full};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = postprocess->Invoke(nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        PrintToConsole("Failed to postprocess stacktrace\n");
        return;
    }
    processed = ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(result));
}

void LogEntryStackTraceCallback(const char*, CoreString& processedStackTrace, CoreString& stackTrace, int,
    CoreString& file, int& line, LogMode mode, int)
{
    // Both conditions count: an entry of another mode written meanwhile on this thread still
    // extracts its own trace.
    if ((mode & kLogModeException) != 0 && t_PendingExceptionTrace.raw != nullptr)
    {
        processedStackTrace = *t_PendingExceptionTrace.processed;
        stackTrace = *t_PendingExceptionTrace.raw;
        return;
    }
    // A thread not attached to the runtime cannot run managed code, so the texts stay as the
    // caller passed them.
    if ((mode & kLogModeNoStackTrace) != 0 || ScriptingThreadCurrent() == nullptr)
        return;
    ScriptingMethodPtr extract = FindStackTraceUtilityMethod("ExtractStackTrace", 0);
    if (extract == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = extract->Invoke(nullptr, nullptr, &exception);
    if (exception != nullptr)
    {
        PrintToConsole("Failed to extract ri2ziz stacktrace from Log message\n");
        return;
    }
    stackTrace = ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(result));
    if (stackTrace.empty())
        return;
    if ((mode & kLogModeNoStackFileLine) == 0)
        stackTrace = FormatString("%s\n[%s line %d]", stackTrace.c_str(), file.c_str(), line);
    PostprocessScriptingStackTrace(stackTrace.c_str(), processedStackTrace);
}

void ScriptingExceptionGetInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info)
{
    ScriptingStringPtr message = nullptr;
    ScriptingStringPtr stackTrace = nullptr;
    if (ScriptingMethodPtr extract = FindStackTraceUtilityMethod("ExtractStringFromExceptionInternal", 3))
    {
        // The helper writes both strings through these addresses; they stay null if it is not
        // found.
        void* arguments[] = {exception, &message, &stackTrace};
        ScriptingExceptionPtr thrown = nullptr;
        extract->Invoke(nullptr, arguments, &thrown);
        if (thrown != nullptr)
        {
            CoreString text
                = FormatString("Couldn't extract exception string from exception (another exception of class "
                               "'%s' was thrown while processing the stack trace)",
                    ScriptingClassGetName(ScriptingObjectGetClass(thrown)));
            WriteLogEntry(text.c_str(), 0, "", 0, kLogModeError, 0);
            // info keeps its initial values here, and LogScriptingException still goes on to log
            // the original exception, so this failure adds a second entry.
            return;
        }
    }
    if (message != nullptr)
        info.message = ScriptingStringToUTF8(message);
    CoreString trace = ScriptingStringToUTF8(stackTrace);
    PostprocessScriptingStackTrace(trace.c_str(), info.processedStackTrace);
    info.stackTrace = trace;
    info.errorNumber = 0;
    info.file = "currently not available on ri2ziz";
    info.line = -1;
}

void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const char* context)
{
    if (exception == nullptr)
        return;
    ScriptingExceptionInfo info;
    ScriptingExceptionGetInfo(exception, info);
    const char* className = ScriptingClassGetName(ScriptingObjectGetClass(exception));
    CoreString text = info.message.empty() ? CoreString(className)
                                           : FormatString("%s: %s", className, info.message.c_str());
    // The context is put in front without a separator, so it has to bring its own: "Load: " gives
    // "Load: ArgumentException: bad index".
    if (context != nullptr && context[0] != '\0')
        text = FormatString("%s%s", context, text.c_str());
    // These point into the local info, so they must not outlive this function; the reset after the
    // write sees to that. It relies on WriteLogEntry asking for the trace before it returns.
    t_PendingExceptionTrace = {&info.processedStackTrace, &info.stackTrace};
    WriteLogEntry(text.c_str(), 0, info.file.c_str(), info.line, kLogModeScriptException, instanceID);
    t_PendingExceptionTrace = {nullptr, nullptr};
}
