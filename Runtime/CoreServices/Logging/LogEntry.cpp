/*
 * Takes a log entry through the script callback, the log hooks and the console, in that order. The
 * callback may add stack texts and correct the file and line before the other two see the entry.
 * The mode bits are turned into a log type twice, once for the hooks and once for the console, and
 * the results can differ. A per-thread flag shared by both delivery functions stops an entry from
 * triggering another on the same thread.
 */
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogHookDelivery.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <atomic>

namespace
{
constinit std::atomic<LogEntryCallback> gLogEntryCallback {nullptr};
constinit std::atomic<int> gStackTraceLogType {kStackTraceLogScriptOnly};

// Set while this thread is inside WriteLogEntry; entries written meanwhile (from a hook, the
// log-entry callback, the console handler) are dropped instead of recursing.
constinit thread_local bool t_Delivering = false;

void PrintLogLine(LogType printer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintLogLine(LogType printer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintToConsoleV(printer, format, args);
    va_end(args);
}

void FormatAndDeliverLogEntry(const char* message, const char* stackTrace, const char* consoleText, int errorNumber,
    const char* file, int line, LogMode mode)
{
    GetGlobalCallbacks().logMessage.Invoke(
        message, stackTrace, LogTypeForHooks(mode), Thread::CurrentThreadIsMainThread());

    const LogType printer = LogTypeForConsole(mode);
    // The short form needs all three conditions: an entry with an error number or a forcing bit
    // keeps its file and line even when stack traces are off.
    if (errorNumber == 0 && GetStackTraceLogType() == kStackTraceLogNone && (mode & kLogModeForceFileLine) == 0)
    {
        PrintLogLine(printer, "%s\n", message);
        return;
    }
    CoreString text(message);
    text += '\n';
    text += consoleText;
    if (errorNumber != 0)
        PrintLogLine(printer, "%s \n(Error: %i Filename: %s Line: %i)\n\n", text.c_str(), errorNumber, file, line);
    else
        PrintLogLine(printer, "%s \n(Filename: %s Line: %i)\n\n", text.c_str(), file, line);
}
} // namespace

// The first matching group wins, so the order matters: 0x201 is an error here because of bit 0x1,
// though LogTypeForConsole makes it a warning. Mode 0 ends as a plain log.
LogType LogTypeForHooks(LogMode mode)
{
    if (mode & kLogModeException)
        return kLogTypeException;
    if (mode & kLogModeErrorGroup)
        return kLogTypeError;
    if (mode & kLogModeAssertGroup)
        return kLogTypeAssert;
    if (mode & kLogModeWarningGroup)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// Unlike for the hooks, the fallback is an error: exceptions and mode 0 both end there.
LogType LogTypeForConsole(LogMode mode)
{
    if (mode & kLogModeConsoleLogGroup)
        return kLogTypeLog;
    if (mode & kLogModeConsoleWarningGroup)
        return kLogTypeWarning;
    if (mode & kLogModeAssertGroup)
        return kLogTypeAssert;
    return kLogTypeError;
}

void WriteLogEntry(const char* message, int errorNumber, const char* file, int line, LogMode mode, int instanceID)
{
    if (t_Delivering)
        return;
    t_Delivering = true;

    if (message == nullptr)
        message = "";
    CoreString stackTrace;
    CoreString consoleText;
    // A copy of its own, because the callback may replace the file name.
    CoreString fileText(file != nullptr ? file : "");
    if (LogEntryCallback callback = gLogEntryCallback.load(std::memory_order_acquire))
        callback(message, stackTrace, consoleText, errorNumber, fileText, line, mode, instanceID);
    // Cleared after the callback instead of skipping it, so its changes to file and line still
    // count. An entry that keeps its suffix would otherwise print the console text too.
    if (GetStackTraceLogType() == kStackTraceLogNone)
    {
        stackTrace.clear();
        consoleText.clear();
    }
    FormatAndDeliverLogEntry(
        message, stackTrace.c_str(), consoleText.c_str(), errorNumber, fileText.c_str(), line, mode);

    t_Delivering = false;
}

// Reaches the hooks alone, with an empty stack trace; neither the callback nor the console takes
// part.
void DeliverErrorToLogHooks(const char* message)
{
    if (t_Delivering)
        return;
    t_Delivering = true;
    GetGlobalCallbacks().logMessage.Invoke(
        message != nullptr ? message : "", "", kLogTypeError, Thread::CurrentThreadIsMainThread());
    t_Delivering = false;
}

void SetLogEntryCallback(LogEntryCallback callback)
{
    gLogEntryCallback.store(callback, std::memory_order_release);
}

void CleanupLogHandlers()
{
    SetLogEntryCallback(nullptr);
}

void SetStackTraceLogType(StackTraceLogType type)
{
    gStackTraceLogType.store(type, std::memory_order_relaxed);
}

StackTraceLogType GetStackTraceLogType()
{
    return StackTraceLogType(gStackTraceLogType.load(std::memory_order_relaxed));
}

namespace
{
// Points into the innermost live ScriptLogSourceScope of this thread, or is null outside any
// scope.
thread_local const LogSourcePosition* tScriptLogSourcePosition = nullptr;
} // namespace

const LogSourcePosition* GetScriptLogSourcePosition()
{
    return tScriptLogSourcePosition;
}

// Saves the outer position before replacing it. The file name is kept as a pointer, so the text
// must outlive the scope.
ScriptLogSourceScope::ScriptLogSourceScope(const char* file, int line)
    : m_Position {file, line}
    , m_Outer(tScriptLogSourcePosition)
{
    tScriptLogSourcePosition = &m_Position;
}

// Scopes must end in reverse order on the thread that opened them, or the pointer would be left on
// a dead scope.
ScriptLogSourceScope::~ScriptLogSourceScope()
{
    tScriptLogSourcePosition = m_Outer;
}
