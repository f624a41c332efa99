#include "Classes/HostEnvironment.h"
#include "Classes/HostState.h"
#include "Classes/Tests/ChildProcess.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Runtime/CoreServices/Logging/Console.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{
// Standard error joins the captured standard output, so the system log can be read.
void SystemLogToCapturedOutput()
{
    std::fflush(stderr);
    dup2(STDOUT_FILENO, STDERR_FILENO);
}

TEST(HostEnvironment, ConsoleLinesAlsoReachTheSystemLogOnlyWhenStandardOutputIsAPipe)
{
    // On a file: standard output alone.
    const ChildResult onFile = RunInChild(
        []
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-stderr-XXXXXX").string();
            const int logFile = mkstemp(pattern.data());
            dup2(logFile, STDERR_FILENO);
            InitHostEnvironment();
            PrintToConsole("console line\n");
            const bool logged = lseek(logFile, 0, SEEK_END) > 0;
            unlink(pattern.c_str());
            return logged ? 1 : 0;
        });
    EXPECT_EQ(onFile.exitCode, 0) << onFile.output;
    EXPECT_EQ(onFile.output, "\nconsole line\n");

    // On a pipe: the pipe still gets the line, and the system log too.
    const ChildResult onPipe = RunInChild(
        []
        {
            SystemLogToCapturedOutput();
            int ends[2];
            if (pipe(ends) != 0)
                return 2;
            const int captured = dup(STDOUT_FILENO);
            dup2(ends[1], STDOUT_FILENO);
            InitHostEnvironment();
            PrintToConsole("console line\n");
            std::fflush(stdout);
            char piped[64] = {};
            const ssize_t length = read(ends[0], piped, sizeof(piped) - 1);
            dup2(captured, STDOUT_FILENO);
            std::printf("pipe: %s", length > 0 ? piped : "");
            return 0;
        });
    EXPECT_EQ(onPipe.exitCode, 0) << onPipe.output;
    EXPECT_EQ(CountOccurrences(onPipe.output, "console line\n"), 2u) << onPipe.output;
    EXPECT_NE(onPipe.output.find("pipe: \nconsole line\n"), std::string::npos) << onPipe.output;
}

void PreviousTerminateHandler()
{
    std::printf("previous handler\n");
    std::fflush(stdout);
    _exit(7);
}

void Throw()
{
    throw std::runtime_error("boom");
}

// Through a pointer the compiler cannot see through, so it does not warn about the terminate.
void (*volatile gThrow)() = &Throw;

void ThrowUncaught() noexcept
{
    gThrow();
}

TEST(HostEnvironment, UncaughtExceptionIsLoggedThenHandedToThePreviousHandler)
{
    const ChildResult run = RunInChild(
        []
        {
            SystemLogToCapturedOutput();
            std::set_terminate(&PreviousTerminateHandler);
            InstallUncaughtExceptionHandler();
            ThrowUncaught();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 7) << run.output;
    EXPECT_TRUE(OccurInOrder(run.output, {"Uncaught exception: std::runtime_error: boom\n", "previous handler\n"}))
        << run.output;
}

TEST(HostEnvironment, VersionFlagsComeFromTheSystemVersion)
{
    const ChildResult run = RunInChild(
        []
        {
            SetPlatformSystemVersion("8.1");
            InitHostEnvironment();
            const HostState& state = GetHostState();
            return state.iOS81OrNewer && !state.iOS82OrNewer ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
} // namespace
