#pragma once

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

// The one way to emit a log entry. Callable from any thread.
void WriteLogEntry(const char* message, int errorNumber, const char* file, int line, LogMode mode, int instanceID);
