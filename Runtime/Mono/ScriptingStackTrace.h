#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ScriptingTypes.h"

// What a managed exception tells the log.
struct ScriptingExceptionInfo
{
    CoreString message;
    CoreString processedStackTrace;
    CoreString stackTrace;
    int errorNumber = 0;
    CoreString file;
    int line = 0;
};

// Fills the record from the exception through the script library's extraction; never raises.
void ScriptingExceptionGetInfo(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info);

// The mode of a logged managed exception.
constexpr LogMode kLogModeScriptException = LogMode(kLogModeException | kLogModeScriptError | kLogModeLog);

// Logs a managed exception with its class, message and the stack trace of where it was thrown;
// a non-empty context text goes in front of the message.
void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const char* context);

// Invokes a method without arguments' conversion and logs an exception it throws; the result
// (null on an exception).
ScriptingObjectPtr InvokeAndLogException(ScriptingMethodPtr method, ScriptingObjectPtr target, void** arguments);

// The log-entry callback: attaches the managed stack trace of the calling thread.
void LogEntryStackTraceCallback(const char* message, CoreString& processedStackTrace, CoreString& stackTrace,
    int errorNumber, CoreString& file, int& line, LogMode mode, int instanceID);

// Runs the script library's stack-trace post-processing; the output is left as it was when that
// is missing or throws.
void PostprocessScriptingStackTrace(const char* stackTrace, CoreString& processed);
