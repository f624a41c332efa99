#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

struct SampleDataOptions;

// The engine starts and stops once per process, so every engine run (and every sample-data
// build, which brings parts of the engine up too) happens in a child: a forked one where the test
// sets hooks up in the child first, else the player program itself; the test process itself
// never touches engine state.
struct ChildResult
{
    int exitCode = -1;
    std::string output; // the child's standard output
};

// Runs the body in a child whose standard output is captured; its result is the exit code, the
// body's or that of an exit() inside it. The child runs only the exit-time work registered after
// the fork (so no leak check of the heap it inherited). A child still running after `timeOut` is
// killed (exit code 128 + SIGKILL).
ChildResult RunInChild(const std::function<int()>& body, std::chrono::seconds timeOut = std::chrono::minutes(5));
// Runs a program (`arguments[0]`, a path) as a process of its own, with "NAME=value" entries set
// over this process's environment, and captures its output as RunInChild does. A forked child
// inherits this process: its objects (so another run of the player takes other instance ids) and
// the locks of threads that do not exist in the child; a program run starts from nothing. Exit
// code -1 when the program cannot start.
ChildResult RunProgram(std::vector<std::string> arguments, const std::vector<std::string>& environment = {},
    bool errorsIntoOutput = false, std::chrono::seconds timeOut = std::chrono::minutes(5));
// Starts the program as RunProgram does, its standard output and error into the two files, and
// returns at once: its pid (-1 when it cannot start), for WaitForChild.
pid_t SpawnProgram(
    std::vector<std::string> arguments, const std::vector<std::string>& environment, int outputFile, int errorFile);
// Waits for a child of this process; one still running after `timeOut` is killed. False when the
// wait itself failed.
bool WaitForChild(pid_t child, std::chrono::seconds timeOut, int& status);
size_t CountOccurrences(const std::string& text, const std::string& part);
// Whether the parts occur in the text in this order.
bool OccurInOrder(const std::string& text, std::initializer_list<const char*> parts);

// The host's engine start without the application, as on this machine (OpenGL ES 3 chosen):
// runtime, the program's modules, both init phases (the second when `withGraphics`).
void StartEngineThroughTheHost(const std::string& bundle, bool withGraphics = true);
// Builds the sample data `options` give into the data folder in a child, or copies it from the
// test run's cache of sample data (SampleDataCache.h) when another test built it already.
ChildResult BuildSampleDataInChild(const std::string& dataFolder, const SampleDataOptions& options,
    std::chrono::seconds timeOut = std::chrono::minutes(5));
// Builds the sample player data into a new bundle folder in one child, runs `check` on that
// bundle in another and removes the folder; the result is the build's when it failed.
ChildResult RunOnSampleBundle(const std::function<int(const std::string& bundle)>& check);
