#include "Classes/Tests/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
// A child that fails the first time with the given text on its standard error (or, as a player run
// that merges the two streams writes it, on its output) and passes after.
ChildResult FailOnceWith(const char* errorText, int& runs, bool onOutput = false)
{
    const std::string marker = (std::filesystem::temp_directory_path() / "radir-child-ran-once").string();
    std::filesystem::remove(marker);
    const ChildResult result = RunInChild(
        [&]
        {
            if (std::filesystem::exists(marker))
                return 0;
            std::FILE* file = std::fopen(marker.c_str(), "w");
            if (file != nullptr)
                std::fclose(file);
            std::fputs(errorText, onOutput ? stdout : stderr);
            std::fflush(stdout);
            return 1;
        });
    runs = std::filesystem::exists(marker) ? 1 : 0;
    std::filesystem::remove(marker);
    return result;
}

const pid_t s_TestProcess = getpid();

// Exit-time work of this process that says so when a child runs it.
void PrintWhenRunInAChild()
{
    if (getpid() != s_TestProcess)
        std::puts("the parent's exit-time work");
}
} // namespace

TEST(ChildProcess, OnlyAChildWhoseLeakTracerAloneFailedRunsAgain)
{
    int runs = 0;
    EXPECT_EQ(FailOnceWith("Tracer caught signal 11: addr=0xa20\n"
                           "==1==LeakSanitizer has encountered a fatal error.\n",
                  runs)
                  .exitCode,
        0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(FailOnceWith("Tracer caught signal 11: addr=0xbe18\n"
                           "==1==LeakSanitizer has encountered a fatal error.\n",
                  runs, true)
                  .exitCode,
        0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(FailOnceWith("==1==ERROR: LeakSanitizer: detected memory leaks\n"
                           "==1==LeakSanitizer has encountered a fatal error.\n",
                  runs)
                  .exitCode,
        1);
    EXPECT_EQ(FailOnceWith("some other failure\n", runs).exitCode, 1);
}

// A program run repeated after the tracer's crash starts from the saves and the error log its first
// run started from: the script counts its runs in both and fails the first time it sees no marker.
TEST(ChildProcess, AProgramRunAgainStartsFromTheSavesAndTheErrorLogOfItsFirstRun)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "radir-child-state-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "saves");
    const std::string saves = (folder / "saves").string();
    const std::string log = (folder / "errors.log").string();
    {
        std::FILE* file = std::fopen((saves + "/runs").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("before\n", file);
        std::fclose(file);
    }
    const std::string script = "echo run >> \"$XDG_DATA_HOME/runs\"; echo run >> \"$RADIR_ERROR_LOG\"; "
                               "if [ ! -e \"$MARKER\" ]; then : > \"$MARKER\"; "
                               "echo '==1==LeakSanitizer has encountered a fatal error.' >&2; exit 1; fi; "
                               "cat \"$XDG_DATA_HOME/runs\" \"$RADIR_ERROR_LOG\"";
    const ChildResult result = RunProgram({"/bin/sh", "-c", script},
        {"XDG_DATA_HOME=" + saves, "RADIR_ERROR_LOG=" + log, "MARKER=" + (folder / "marker").string()});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "before\nrun\nrun\n") << "the second run's saves hold one run, its log one line";
    std::filesystem::remove_all(folder);
}

// A child that ends through exit(), as the player's termination does, keeps its status and runs
// the exit-time work it registered itself, but none that this process registered before the fork
// (the leak checker's is such: it would take what this process holds for the child's leaks).
TEST(ChildProcess, AChildEndingThroughExitRunsOnlyTheExitTimeWorkItRegistered)
{
    static const bool registered = std::atexit(&PrintWhenRunInAChild) == 0;
    ASSERT_TRUE(registered);
    const ChildResult result = RunInChild(
        []
        {
            std::atexit(+[] { std::puts("the child's exit-time work"); });
            std::puts("body");
            std::exit(4);
            return 0;
        });
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.output, "body\nthe child's exit-time work\n");
}

TEST(ChildProcess, AChildThatHangsIsKilledAtItsTimeOut)
{
    const auto start = std::chrono::steady_clock::now();
    const ChildResult result = RunInChild(
        []
        {
            std::puts("waiting");
            std::fflush(stdout);
            for (;;)
                pause();
            return 0;
        },
        std::chrono::seconds(1));
    EXPECT_EQ(result.exitCode, 128 + SIGKILL);
    EXPECT_EQ(result.output, "waiting\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// A program run sees the variables given over this process's own (one this process has too is
// passed once, with the given value), and its error output goes apart or into the output as asked.
TEST(ChildProcess, AProgramRunsWithTheGivenVariablesAndItsErrorsWhereAsked)
{
    setenv("RADIR_CHILD_SETTING", "the parent's", 1);
    const ChildResult environment = RunProgram({"/usr/bin/env"}, {"RADIR_CHILD_SETTING=the child's"});
    unsetenv("RADIR_CHILD_SETTING");
    EXPECT_EQ(environment.exitCode, 0);
    EXPECT_EQ(CountOccurrences(environment.output, "RADIR_CHILD_SETTING="), 1u) << environment.output;
    EXPECT_NE(environment.output.find("RADIR_CHILD_SETTING=the child's\n"), std::string::npos);

    const std::vector<std::string> failing {"/bin/sh", "-c", "echo out; echo failed >&2; exit 3"};
    const struct
    {
        bool errorsIntoOutput;
        const char* output;
    } kCases[] = {{false, "out\n"}, {true, "out\nfailed\n"}};
    for (const auto& entry : kCases)
    {
        const ChildResult result = RunProgram(failing, {}, entry.errorsIntoOutput);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.output, entry.output) << "errors into the output: " << entry.errorsIntoOutput;
    }
    EXPECT_EQ(RunProgram({"/nonexistent/program"}).exitCode, -1); // never started
}
