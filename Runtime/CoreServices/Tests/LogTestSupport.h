#pragma once

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Captures console output through the console handler (type and formatted text of every write)
// and restores the process-wide log settings afterwards.
class ConsoleCapture : public testing::Test
{
public:
    struct Line
    {
        int logType;
        std::string text;
    };
    static inline std::vector<Line> s_Lines;

    static int Capture(int logType, const char* format, va_list args)
    {
        char buffer[16384];
        vsnprintf(buffer, sizeof(buffer), format, args);
        s_Lines.push_back({logType, buffer});
        return 0;
    }

    static std::string AllText()
    {
        std::string all;
        for (const Line& line : s_Lines)
            all += line.text;
        return all;
    }

protected:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        s_Lines.clear();
        SetConsoleHandler(&Capture);
        SetStackTraceLogType(kStackTraceLogScriptOnly);
        SetLogEntryCallback(nullptr);
    }
    void TearDown() override
    {
        SetConsoleHandler(nullptr);
        SetStackTraceLogType(kStackTraceLogScriptOnly);
        SetLogEntryCallback(nullptr);
    }
};

// Every log message written while it lives, as the log hooks receive them. Tests of any library
// may use it.
class LogMessageCapture
{
public:
    LogMessageCapture()
    {
        Messages().clear();
        GetGlobalCallbacks().logMessage.Register(&Hook);
    }
    ~LogMessageCapture() { GetGlobalCallbacks().logMessage.Unregister(&Hook); }
    LogMessageCapture(const LogMessageCapture&) = delete;
    LogMessageCapture& operator=(const LogMessageCapture&) = delete;

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    // Messages that contain `part`.
    static int Count(const std::string& part)
    {
        int count = 0;
        for (const std::string& message : Messages())
            count += message.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    static void Hook(const char* message, const char*, int, bool) { Messages().push_back(message); }
};
