#pragma once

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
