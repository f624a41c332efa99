#pragma once

#include <chrono>
#include <functional>
#include <string>

// The engine starts and stops once per process, so every engine run (and every sample-data
// build, which brings parts of the engine up too) happens in a forked child; the test process
// itself never touches engine state.
struct ChildResult
{
    int exitCode = -1;
    std::string output; // the child's standard output
};

// Runs the body in a child whose standard output is captured; its result is the exit code. A child
// still running after `timeOut` is killed (exit code 128 + SIGKILL).
ChildResult RunInChild(const std::function<int()>& body, std::chrono::seconds timeOut = std::chrono::minutes(5));
size_t CountOccurrences(const std::string& text, const std::string& part);
// Whether the parts occur in the text in this order.
bool OccurInOrder(const std::string& text, std::initializer_list<const char*> parts);

// The host's engine start without the application, as on this machine (OpenGL ES 3 chosen):
// runtime, the program's modules, both init phases (the second when `withGraphics`).
void StartEngineThroughTheHost(const std::string& bundle, bool withGraphics = true);
// Builds the sample player data into a new bundle folder in one child, runs `check` on that
// bundle in another and removes the folder; the result is the build's when it failed.
ChildResult RunOnSampleBundle(const std::function<int(const std::string& bundle)>& check);
