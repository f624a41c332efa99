#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// Bits given with every log entry. They decide the log type the hooks see and, by a different
// test order, which console printer writes the entry (see LogTypeForHooks and
// LogTypeForConsole): 0x804 reaches the hooks as an error but prints as a log line.
using LogMode = uint32_t;

enum LogModeBits : LogMode
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeEngineError = 0x10, // with kLogModeError on most engine errors
    kLogModeScriptError = 0x100, // forces the file-and-line suffix
    kLogModeScriptWarning = 0x200, // forces the file-and-line suffix; engine warnings use it too
    kLogModeScriptLog = 0x400,
    kLogModeScriptCacheNotice = 0x800,
    kLogModeNoStackFileLine = 0x4000, // read by the log-entry callback only
    kLogModeSevere = 0x8000, // no effect on delivery
    kLogModeException = 0x20000,
    kLogModeNoStackTrace = 0x40000, // read by the log-entry callback only
    kLogModeScriptAssert = 0x200000,

    // Groups, tested in this order for the hooks' log type.
    kLogModeErrorGroup = 0x102951,
    kLogModeAssertGroup = 0x200002,
    kLogModeWarningGroup = 0x1280,
    // Groups, tested in this order for the console printer.
    kLogModeConsoleLogGroup = 0x404,
    kLogModeConsoleWarningGroup = 0x280,
    kLogModeForceFileLine = 0x300,
};

enum LogType : int
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
    kLogTypeConsole = 5, // plain console output, not a log entry
};

// The one way to emit a log entry. Callable from any thread. The entry goes through the
// log-entry callback (stack texts), then to the log hooks (GlobalCallbacks::logMessage) and the
// console. An entry written on a thread that is already inside WriteLogEntry (from a hook, the
// callback, the console handler) is dropped.
void WriteLogEntry(const char* message, int errorNumber, const char* file, int line, LogMode mode, int instanceID);

// Logs {message, mode, instance id} only the first time since the set was last cleared (every
// time before the start-up callbacks created the set and after shut-down destroyed it).
void LogMessageOnce(const char* message, LogMode mode, int instanceID);
void ClearLoggedOnceMessages();

// Installed by the scripting layer to attach script stack traces: it may fill the stack text
// (for the hooks) and the console text (appended on the console), and change file and line.
using LogEntryCallback = void (*)(const char* message, CoreString& stackTrace, CoreString& consoleText, int errorNumber,
    CoreString& file, int& line, LogMode mode, int instanceID);
void SetLogEntryCallback(LogEntryCallback callback);
// Forgets the log handler the core holds (the callback above) when the runtime stops: what logs
// after that reaches the console and the log alone. The log hooks leave with their registrants.
void CleanupLogHandlers();

// Where script code wrote the log entry this thread is making, while known: the script log
// binding names it instead of its own file. Scopes nest; the innermost counts.
struct LogSourcePosition
{
    const char* file;
    int line;
};
const LogSourcePosition* GetScriptLogSourcePosition();
class ScriptLogSourceScope
{
public:
    ScriptLogSourceScope(const char* file, int line);
    ~ScriptLogSourceScope();
    ScriptLogSourceScope(const ScriptLogSourceScope&) = delete;
    ScriptLogSourceScope& operator=(const ScriptLogSourceScope&) = delete;

private:
    LogSourcePosition m_Position;
    const LogSourcePosition* m_Outer;
};

// ScriptOnly and Full print alike; None drops the callback's texts and, for entries without an
// error number or a forcing bit, the file-and-line suffix.
enum StackTraceLogType : int
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2,
};
void SetStackTraceLogType(StackTraceLogType type);
StackTraceLogType GetStackTraceLogType();

LogType LogTypeForHooks(LogMode mode);
LogType LogTypeForConsole(LogMode mode);

#define RADIR_LOG_ERROR(message) WriteLogEntry((message), 0, __FILE_NAME__, __LINE__, kLogModeError, 0)
#define RADIR_LOG_ERROR_OBJECT(message, instanceID)                                                                    \
    WriteLogEntry((message), 0, __FILE_NAME__, __LINE__, kLogModeError, (instanceID))
#define RADIR_LOG_WARNING(message) WriteLogEntry((message), 0, __FILE_NAME__, __LINE__, kLogModeScriptWarning, 0)
#define RADIR_LOG(message) WriteLogEntry((message), 0, __FILE_NAME__, __LINE__, kLogModeLog, 0)
