/*
 * Checks which log entries reach the error log file and its count. Each test sets or clears
 * RADIR_ERROR_LOG first, since the installation takes the file path from there, then logs entries
 * of several modes and removes the log before looking at the result. The console handler is shared
 * state, so each test resets it.
 */
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Logging/LogHookDelivery.h"
#include "Runtime/Player/ErrorLogFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
int QuietErrorLogConsole(int, const char*, va_list)
{
    return 0;
}
} // namespace

TEST(ErrorLogFile, HoldsTheErrorLevelEntriesOnly)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-errors-XXXXXX").string();
    // mkstemp writes the chosen name over the Xs in pattern, so it needs the writable buffer.
    const int descriptor = mkstemp(pattern.data());
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    setenv("RADIR_ERROR_LOG", pattern.c_str(), 1);
    SetConsoleHandler(&QuietErrorLogConsole);
    InstallErrorLogFileFromEnvironment();
    WriteLogEntry("an error\nover two lines", 0, "", 0, kLogModeError, 0);
    WriteLogEntry("a warning", 0, "", 0, kLogModeScriptWarning, 0);
    WriteLogEntry("a message", 0, "", 0, kLogModeLog, 0);
    WriteLogEntry("an assert", 0, "", 0, kLogModeAssert, 0);
    WriteLogEntry("an exception", 0, "", 0, kLogModeException, 0);
    DeliverErrorToLogHooks("an error the console showed in its own form");
    RemoveErrorLogFile();
    WriteLogEntry("after removal", 0, "", 0, kLogModeError, 0);
    SetConsoleHandler(nullptr);
    unsetenv("RADIR_ERROR_LOG");

    std::ifstream file(pattern);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(pattern);
    // A continuation line is indented by two spaces, so text at the margin starts a new entry. Of
    // the 7 calls, the warning, the message and the one after removal leave nothing.
    EXPECT_EQ(text, "an error\n  over two lines\nan assert\nan exception\nan error the console showed in its own form\n");
    EXPECT_EQ(GetErrorLogEntryCount(), 4);
}

// The player's exit status rests on the count, which runs without a file too.
TEST(ErrorLogFile, CountsErrorLevelEntriesWithoutAFileUntilRemoved)
{
    unsetenv("RADIR_ERROR_LOG");
    SetConsoleHandler(&QuietErrorLogConsole);
    InstallErrorLogFileFromEnvironment();
    // Installing restarts the count, which the test above leaves at 4 within one process.
    EXPECT_EQ(GetErrorLogEntryCount(), 0);
    WriteLogEntry("a warning", 0, "", 0, kLogModeScriptWarning, 0);
    WriteLogEntry("an error", 0, "", 0, kLogModeError, 0);
    DeliverErrorToLogHooks("a start-up failure");
    RemoveErrorLogFile();
    WriteLogEntry("after removal", 0, "", 0, kLogModeError, 0);
    SetConsoleHandler(nullptr);
    EXPECT_EQ(GetErrorLogEntryCount(), 2);
}
