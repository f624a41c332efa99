#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <gtest/gtest.h>

TEST(Console, PrintToConsoleWritesFormattedTextToStandardOutput)
{
    testing::internal::CaptureStdout();
    PrintToConsole("%s %d\n", "frame", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "frame 7\n");
}

TEST(Console, LogEntryWithErrorNumberNamesItsSource)
{
    testing::internal::CaptureStdout();
    WriteLogEntry("bad", 5, "File.cpp", 12, 0x1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bad\n \n(Error: 5 Filename: File.cpp Line: 12)\n\n");
}
