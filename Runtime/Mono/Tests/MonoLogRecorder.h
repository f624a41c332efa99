#pragma once

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ScriptingStackTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MonoTests
{
// Records every log entry with its mode, instance id and the stack text the bridge gave it;
// the console output is swallowed (test failures still print). The bridge's own stack-trace
// callback is back afterwards.
class LogRecorder
{
public:
    struct Entry
    {
        std::string message;
        LogMode mode;
        int instanceID;
        std::string stackTrace;
    };

    LogRecorder()
    {
        Entries().clear();
        SetConsoleHandler([](int, const char*, va_list) { return 0; });
        SetLogEntryCallback(&Record);
    }
    ~LogRecorder()
    {
        SetLogEntryCallback(&LogEntryStackTraceCallback);
        SetConsoleHandler(nullptr);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> entries;
        return entries;
    }

private:
    static void Record(const char* message, CoreString& processed, CoreString& stackTrace, int errorNumber,
        CoreString& file, int& line, LogMode mode, int instanceID)
    {
        LogEntryStackTraceCallback(message, processed, stackTrace, errorNumber, file, line, mode, instanceID);
        Entries().push_back({message, mode, instanceID, stackTrace.c_str()});
    }
};
} // namespace MonoTests
