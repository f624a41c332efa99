#include "Classes/HostEnvironment.h"
#include "Classes/RadirAppController.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/RunLoop.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The engine starts once per process: the start-up benchmark measures that one launch on the
// sample data, from the delegate's launch to the end of the first frames; the frame benchmarks
// then compare a display-link tick of the host with a bare player-loop call on the loaded scene.
namespace
{
std::string gBundle;
std::unique_ptr<RadirAppController> gController;

int SwallowConsole(int, const char*, va_list)
{
    return 0;
}

bool Start()
{
    if (gController != nullptr)
        return true;
    // The scripting bridge reports every script class the sample metadata lacks; not measured
    // output.
    SetConsoleHandler(&SwallowConsole);
    InitHostEnvironment();
    const char* const arguments[] = {"RadirHostBenchmarks"};
    HostApiStartRuntime(1, arguments);
    RegisterProgramModules();
    SetMainBundlePath(gBundle);
    gController = std::make_unique<RadirAppController>();
    gController->DidFinishLaunching(LaunchOptions {});
    gController->DidBecomeActive();
    RunLoop::Main().RunPass();
    SetConsoleHandler(nullptr);
    return gController->GetDisplayLink() != nullptr;
}

void BM_LaunchToFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (!Start())
        {
            state.SkipWithError("the engine did not start on the sample data");
            return;
        }
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DisplayLinkTick(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError("the engine did not start on the sample data");
        return;
    }
    for (auto _ : state)
        gController->RepaintDisplayLink();
}
BENCHMARK(BM_DisplayLinkTick)->Unit(benchmark::kMicrosecond);

void BM_BarePlayerLoop(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError("the engine did not start on the sample data");
        return;
    }
    for (auto _ : state)
        PlayerLoop(false, true, nullptr);
}
BENCHMARK(BM_BarePlayerLoop)->Unit(benchmark::kMicrosecond);

// Ten fingers moving every frame through the touch table and the mouse emulation.
void BM_TenMovingTouchesFrame(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError("the engine did not start on the sample data");
        return;
    }
    std::vector<PlatformTouchRef> fingers;
    for (int i = 0; i < 10; ++i)
    {
        PlatformTouchRef finger = std::make_shared<PlatformTouch>();
        finger->view = gController->MainView();
        finger->x = finger->previousX = 20.0f * float(i);
        finger->y = finger->previousY = 100.0f;
        fingers.push_back(finger);
    }
    for (const PlatformTouchRef& finger : fingers)
        gController->TouchesEvent({finger}, fingers);
    std::vector<PlatformTouchRef> one(1);
    double time = 0.0;
    for (auto _ : state)
    {
        time += 1.0 / 60.0;
        for (const PlatformTouchRef& finger : fingers)
        {
            finger->previousX = finger->x;
            finger->previousY = finger->y;
            finger->phase = kTouchPhaseMoved;
            finger->y += 1.0f;
            finger->timestamp = time;
            one[0] = finger;
            HostApiTouchesMoved(one, fingers);
        }
        ProcessInputFrame();
        // The player loop empties the GUI queue at the end of each frame.
        GetGUIEventManager().Clear();
    }
    for (const PlatformTouchRef& finger : fingers)
    {
        finger->phase = kTouchPhaseEnded;
        one[0] = finger;
        HostApiTouchesEnded(one, fingers);
    }
    ProcessInputFrame();
}
BENCHMARK(BM_TenMovingTouchesFrame)->Unit(benchmark::kMicrosecond);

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
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    gBundle = pattern;
    std::fflush(stdout);
    if (!BuildDataInChild(gBundle + "/Data"))
    {
        std::fprintf(stderr, "could not write the sample data into %s/Data\n", gBundle.c_str());
        std::filesystem::remove_all(gBundle);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    if (gController != nullptr)
    {
        HostApiShutdown();
        gController.reset();
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(gBundle);
    return 0;
}
