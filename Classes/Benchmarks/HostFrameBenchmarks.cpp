#include "Classes/Benchmarks/GLFrameRecorder.h"
#include "Classes/HostEnvironment.h"
#include "Classes/LevelStart.h"
#include "Classes/RadirAppController.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/System/MonotonicClock.h"
#include "Platform/System/ProcessHeap.h"
#include "Runtime/CoreServices/Jobs/GlobalRandom.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The engine starts once per process: the start-up benchmark measures that one launch on the
// sample data, from the delegate's launch to the end of the first frames; the frame benchmarks
// then compare a display-link tick of the host with a bare player-loop call on the loaded scene.
// The game's level starts in a child process of its own, before this one's engine starts.
namespace
{
std::string gBundle;
// The game's data, locked to landscape as the builder program writes it.
std::string gLevelBundle;
std::unique_ptr<RadirAppController> gController;

int SwallowConsole(int, const char*, va_list)
{
    return 0;
}

bool StartIn(const std::string& bundle)
{
    // The scripting bridge reports every script class the sample metadata lacks; not measured
    // output.
    SetConsoleHandler(&SwallowConsole);
    InitHostEnvironment();
    const char* const arguments[] = {"RadirHostBenchmarks"};
    HostApiStartRuntime(1, arguments);
    RegisterProgramModules();
    SetMainBundlePath(bundle);
    gController = std::make_unique<RadirAppController>();
    gController->DidFinishLaunching(LaunchOptions {});
    gController->DidBecomeActive();
    RunLoop::Main().RunPass();
    SetConsoleHandler(nullptr);
    return gController->GetDisplayLink() != nullptr;
}

bool Start()
{
    return gController != nullptr || StartIn(gBundle);
}

// The canvas's hooks outside rendering (fitting, transform changes, will-render, the batches
// before and after the job step), each wrapped to add its time; drawing the batches stays in
// rendering.
uint64_t gCanvasTicks = 0;
PlayerLoopHook gCanvasHooks[5] = {};

template<int Index> void TimedCanvasHook()
{
    const uint64_t start = GetMonotonicTicks();
    gCanvasHooks[Index]();
    gCanvasTicks += GetMonotonicTicks() - start;
}

template<int Index> void WrapCanvasHook(PlayerLoopHook& hook)
{
    if (hook == nullptr)
        return;
    gCanvasHooks[Index] = hook;
    hook = &TimedCanvasHook<Index>;
}

// The player loop's stage times are cleared at present: kept from just before it.
FrameTimingStats gBeforePresent;
bool gPresented = false;

void KeepStagesBeforePresent(int beforePresent)
{
    if (beforePresent == 0)
        return;
    gBeforePresent = GetFrameTimingStats();
    gPresented = true;
}

// Milliseconds; stages are means over the frames that presented.
struct LevelFigures
{
    double startup = 0.0;
    double frame = 0.0;
    double medianFrame = 0.0;
    double slowestFrame = 0.0;
    double scripts = 0.0;
    double physics = 0.0;
    double canvas = 0.0;
    double render = 0.0;
    int frames = 0;
    int presented = 0;
    // The baseline: one level frame's GL calls made again with nothing else, and what it held.
    double bareFrame = 0.0;
    double bareCalls = 0.0; // per frame
    double bareClears = 0.0;
    double bareDraws = 0.0;
    int unreplayable = 0;
    char firstUnreplayable[64] = {};
    int screenWidth = 0;
    int screenHeight = 0;
    int samePixels = 0; // frames whose replay showed the engine's pixels
    double alternatedFrame = 0.0; // the engine's median frame of those beside a bare one
    int alternatedFrames = 0;
};

double Milliseconds(uint64_t ticks)
{
    return double(MachTicksToNanoseconds(ticks)) / 1.0e6;
}

// The level's UI roots: its canvas and its event system.
void DeactivateLevelUi()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(Radir::GameObject::kClassID, objects, false);
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Radir::GameObject*>(object);
        const std::string name = gameObject->GetName();
        if ((name == "HUD Canvas" || name == "EventSystem") && gameObject->IsActive())
            gameObject->Deactivate(Radir::kNormalDeactivate);
    }
}

// The bare GL baseline, in the child after play, `frames` times: a level frame is timed, the next
// one has its GL calls recorded on their way to the driver (clears, state, uploads, fences, draws)
// untimed, and those calls are then made again at once with no engine work around them, followed
// by the same present, and timed: neighbouring frames of one scene under the same load. Each is
// timed until the rasteriser has finished it (the driver works behind the calls, and one frame's
// drawing would otherwise be counted in the next). Their medians are compared.
void PlayBareFrames(int frames, LevelFigures& figures)
{
    figures.screenWidth = GetMasterBackBufferWidthGLES();
    figures.screenHeight = GetMasterBackBufferHeightGLES();
    if (!GLFrameRecorder::Install())
        return;
    const GraphicsPresentHook hook = GetGraphicsPresentHook();
    std::vector<double> engineTimes;
    std::vector<double> bareTimes;
    double calls = 0.0;
    double clears = 0.0;
    double draws = 0.0;
    int samePixels = 0;
    GLFrameRecorder::Finish();
    for (int i = 0; i < frames; ++i)
    {
        gPresented = false;
        const uint64_t start = GetMonotonicTicks();
        RunLoop::Main().RunPass();
        GLFrameRecorder::Finish();
        const double engine = Milliseconds(GetMonotonicTicks() - start);
        if (!gPresented)
            continue;
        // The next frame, untimed, is the one recorded: the recording costs the engine nothing.
        gPresented = false;
        GLFrameRecorder::Start();
        RunLoop::Main().RunPass();
        GLFrameRecorder::Finish();
        GLFrameRecorder::Stop();
        if (GLFrameRecorder::UnreplayableCalls() != 0)
        {
            if (figures.unreplayable++ == 0)
                std::snprintf(figures.firstUnreplayable, sizeof(figures.firstUnreplayable), "%s",
                    GLFrameRecorder::FirstUnreplayableCall());
            continue;
        }
        // Only a pass that drew and presented is a frame beside the bare one.
        if (!gPresented || GLFrameRecorder::RecordedDraws() == 0)
            continue;
        const uint64_t shown = GLFrameRecorder::ChecksumOfShownFrame(figures.screenWidth, figures.screenHeight);
        // The host hears of no bare present: only the driver's work is measured.
        SetGraphicsPresentHook(nullptr);
        const uint64_t bareStart = GetMonotonicTicks();
        GLFrameRecorder::Replay();
        PresentFrameGLES();
        GLFrameRecorder::Finish();
        const double bare = Milliseconds(GetMonotonicTicks() - bareStart);
        SetGraphicsPresentHook(hook);
        // The replay shows the frame the engine showed, pixel for pixel.
        if (shown != 0 && GLFrameRecorder::ChecksumOfShownFrame(figures.screenWidth, figures.screenHeight) == shown)
            ++samePixels;
        engineTimes.push_back(engine);
        bareTimes.push_back(bare);
        calls += GLFrameRecorder::RecordedCalls();
        clears += GLFrameRecorder::RecordedClears();
        draws += GLFrameRecorder::RecordedDraws();
    }
    GLFrameRecorder::Start();
    GLFrameRecorder::Stop();
    figures.alternatedFrames = int(engineTimes.size());
    if (engineTimes.empty())
        return;
    const double n = double(engineTimes.size());
    figures.bareCalls = calls / n;
    figures.bareClears = clears / n;
    figures.bareDraws = draws / n;
    figures.samePixels = samePixels;
    std::sort(engineTimes.begin(), engineTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    figures.alternatedFrame = engineTimes[engineTimes.size() / 2];
    figures.bareFrame = bareTimes[bareTimes.size() / 2];
}

// In the child: the engine started in level 0:0 with a fixed seed and its own save folder, timed
// from start to the end of the first level frame, then `frames` run-loop passes of play without
// touches (the runner keeps running); without the level's canvas and event system when `withUi`
// is false.
LevelFigures PlayLevel(int frames, bool withUi)
{
    LevelFigures figures;
    setenv("XDG_DATA_HOME", (gLevelBundle + "/saves").c_str(), 1);
    GetGlobalRandom() = SeedGlobalRandom(7);
    const RequestedLevel level {0, 0};
    SetRequestedLevel(&level);
    const uint64_t launch = GetMonotonicTicks();
    if (!StartIn(gLevelBundle))
        return figures;
    figures.startup = Milliseconds(GetMonotonicTicks() - launch);
    if (!withUi)
        DeactivateLevelUi();
    std::vector<double> frameTimes;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    WrapCanvasHook<0>(hooks.CanvasFitToScreen);
    WrapCanvasHook<1>(hooks.CanvasTransformChanges);
    WrapCanvasHook<2>(hooks.CanvasWillRender);
    WrapCanvasHook<3>(hooks.CanvasBeforeJobs);
    WrapCanvasHook<4>(hooks.CanvasAfterJobs);
    SetPresentNotificationHook(&KeepStagesBeforePresent);
    for (int i = 0; i < frames; ++i)
    {
        gPresented = false;
        gCanvasTicks = 0;
        const uint64_t start = GetMonotonicTicks();
        // A pass fast-forwards the clock to the next refresh: game time moves 1/60 s a frame.
        RunLoop::Main().RunPass();
        const double frame = Milliseconds(GetMonotonicTicks() - start);
        figures.frame += frame;
        frameTimes.push_back(frame);
        figures.canvas += Milliseconds(gCanvasTicks);
        if (!gPresented)
            continue;
        ++figures.presented;
        figures.scripts += Milliseconds(
            gBeforePresent.fixedBehaviourTicks + gBeforePresent.behaviourTicks + gBeforePresent.coroutineTicks);
        figures.physics += Milliseconds(gBeforePresent.physicsTicks);
        // The render scope closes after present, so its own field is whole once the frame is over.
        figures.render += Milliseconds(GetFrameTimingStats().renderTicks);
    }
    figures.frames = frames;
    if (withUi)
        PlayBareFrames(frames, figures);
    std::sort(frameTimes.begin(), frameTimes.end());
    figures.medianFrame = frameTimes[frameTimes.size() / 2];
    figures.slowestFrame = frameTimes.back();
    figures.frame /= frames;
    figures.canvas /= frames;
    if (figures.presented > 0)
    {
        figures.scripts /= figures.presented;
        figures.physics /= figures.presented;
        figures.render /= figures.presented;
    }
    return figures;
}

// Runs PlayLevel in a child process: each start of the engine needs a process of its own.
bool PlayLevelInChild(int frames, bool withUi, LevelFigures& figures)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const LevelFigures played = PlayLevel(frames, withUi);
        const bool written = write(channel[1], &played, sizeof(played)) == ssize_t(sizeof(played));
        // The engine's threads are still running: leave without tearing anything down.
        _exit(written && played.frames == frames ? 0 : 1);
    }
    close(channel[1]);
    const bool read = child > 0 && ::read(channel[0], &figures, sizeof(figures)) == ssize_t(sizeof(figures));
    close(channel[0]);
    int status = 0;
    return read && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A level frame of the game (scripts, 2D physics, the HUD canvas, rendering on the software
// rasteriser) beside the 16.7 ms budget of its 60 frames a second, split by stage, and beside the
// same frame without the level's UI; and start-up from launch to the end of the first level
// frame. The child's two seconds of play are one iteration; the iteration's time is the mean
// frame. The ratio is that of the engine's frame to the bare GL baseline of the same screen (its
// target, 4x multisampled, clears and draws: each frame's own GL calls made again), each finished
// by the rasteriser; "bare_gl_same_pixels_frames" counts the frames whose baseline showed the
// engine's pixels exactly.
void BM_LevelFrame(benchmark::State& state)
{
    if (gController != nullptr)
    {
        state.SkipWithError("the engine already runs in this process: the level's child cannot start its own");
        return;
    }
    constexpr int kFrames = 120;
    LevelFigures figures;
    LevelFigures withoutUi;
    for (auto _ : state)
    {
        if (!PlayLevelInChild(kFrames, true, figures) || !PlayLevelInChild(kFrames, false, withoutUi))
        {
            state.SkipWithError("the level did not play in the child process");
            return;
        }
        state.SetIterationTime(figures.frame / 1000.0);
    }
    if (figures.unreplayable != 0 || figures.bareFrame <= 0.0)
    {
        state.SkipWithError((std::string("the level frame's GL calls could not be made again (")
            + std::to_string(figures.unreplayable) + " frames, first " + figures.firstUnreplayable + ")")
                .c_str());
        return;
    }
    // Beside the baseline: each frame's own GL calls made again with no engine around them.
    state.counters["bare_gl_frame_ms"] = figures.bareFrame;
    state.counters["alternated_frame_ms"] = figures.alternatedFrame;
    state.counters["alternated_frames"] = figures.alternatedFrames;
    state.counters["ratio"] = figures.alternatedFrame / figures.bareFrame;
    state.counters["goal_ratio"] = 1.3;
    state.counters["bare_gl_calls"] = figures.bareCalls;
    state.counters["bare_gl_clears"] = figures.bareClears;
    state.counters["bare_gl_draws"] = figures.bareDraws;
    state.counters["screen_width"] = figures.screenWidth;
    state.counters["screen_height"] = figures.screenHeight;
    state.counters["bare_gl_same_pixels_frames"] = figures.samePixels;
    // What the HUD, the pause menu's canvas and the event system add to a frame (their budget is
    // 1 ms): the same level played with its canvas and event system switched off.
    state.counters["without_ui_frame_ms"] = withoutUi.frame;
    state.counters["without_ui_scripts_ms"] = withoutUi.scripts;
    state.counters["without_ui_canvas_ms"] = withoutUi.canvas;
    state.counters["without_ui_render_ms"] = withoutUi.render;
    state.counters["ui_ms"] = figures.frame - withoutUi.frame;
    // The engine's own part of it (the canvas stages and the scripts, the event system's among
    // them); the rest of the difference is the software rasteriser drawing the strip and text.
    state.counters["ui_engine_ms"]
        = figures.canvas + figures.scripts - withoutUi.canvas - withoutUi.scripts;
    state.counters["budget_ms"] = 1000.0 / 60.0;
    state.counters["frame_ms"] = figures.frame;
    state.counters["median_ms"] = figures.medianFrame;
    state.counters["slowest_ms"] = figures.slowestFrame;
    state.counters["scripts_ms"] = figures.scripts;
    state.counters["physics_ms"] = figures.physics;
    state.counters["canvas_ms"] = figures.canvas;
    state.counters["render_ms"] = figures.render;
    state.counters["startup_ms"] = figures.startup;
    state.counters["presented"] = figures.presented;
}
// Registered first: it must run before this process starts its own engine.
BENCHMARK(BM_LevelFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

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

bool BuildDataInChild(const std::string& folder, const SampleDataOptions& options)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(BuildSampleData(folder.c_str(), options) ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    RestartWithHeapOnLargePages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    gBundle = pattern;
    std::fflush(stdout);
    gLevelBundle = gBundle + "/game";
    SampleDataOptions game;
    game.landscape = true;
    if (!BuildDataInChild(gBundle + "/Data", SampleDataOptions {}) || !BuildDataInChild(gLevelBundle + "/Data", game))
    {
        std::fprintf(stderr, "could not write the sample data into %s\n", gBundle.c_str());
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
