#include "Runtime/CoreServices/Logging/Console.h"
#include "Tools/HeadlessPlayer/HeadlessPlayer.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The engine starts once per process: the start-up benchmark measures that one start on the
// sample data (up to the end of the first frame), and the frame benchmark runs the headless loop
// on the loaded sample scene afterwards. The sample data is written by a child process, so this
// process's engine starts from nothing.
namespace
{
std::string gDataFolder;
bool gStarted = false;

int SwallowConsole(int, const char*, va_list)
{
    return 0;
}

bool Start()
{
    if (gStarted)
        return true;
    // The scripting bridge reports every script class the sample metadata lacks; not measured
    // output.
    SetConsoleHandler(&SwallowConsole);
    const char* const arguments[] = {"HeadlessPlayerBenchmarks"};
    gStarted = StartHeadlessPlayer(gDataFolder.c_str(), 1, arguments);
    SetConsoleHandler(nullptr);
    return gStarted;
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (!Start())
        {
            state.SkipWithError("the engine did not start on the sample data");
            return;
        }
        RunHeadlessFrames(1);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrame(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError("the engine did not start on the sample data");
        return;
    }
    for (auto _ : state)
        RunHeadlessFrames(1);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

bool BuildDataInChild(const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(BuildSampleData(folder.c_str(), SampleDataOptions {}) ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    char pattern[] = "/tmp/radir-startup-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::string bundle = pattern;
    gDataFolder = bundle + "/Data";
    std::fflush(stdout);
    if (!BuildDataInChild(gDataFolder))
    {
        std::fprintf(stderr, "could not write the sample data into %s\n", gDataFolder.c_str());
        std::filesystem::remove_all(bundle);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    if (gStarted)
        StopHeadlessPlayer();
    benchmark::Shutdown();
    std::filesystem::remove_all(bundle);
    return 0;
}
