#include "Classes/RadirMain.h"

#include "Classes/HostEnvironment.h"
#include "Classes/HostMemoryReport.h"
#include "Classes/HostScreenshots.h"
#include "Classes/HostState.h"
#include "Classes/LevelStart.h"
#include "Classes/RadirAppController.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/System/MonotonicClock.h"
#include "Platform/System/ProcessorCount.h"
#include "Platform/System/ProcessHeap.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/CoreServices/Jobs/GlobalRandom.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Platform/iOS/HostApi.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace
{
// Its address in the program's read-only data is logged once modules are registered.
const char kScriptingModulesMarker[] = "RegisterScriptingModules";

std::unique_ptr<ApplicationDelegate> CreateRadirAppController()
{
    return std::make_unique<RadirAppController>();
}

void PrintRunSummary()
{
    // A run that quits before the host stops the sampler: its thread ends before the other exit
    // handlers (the leak checker's among them) look at the heap.
    StopResidentMemorySampler();
    PrintLevelSummary();
    const HostRunStats& stats = GetHostRunStats();
    if (stats.firstFrameSeconds <= 0.0)
        return;
    const double loopSeconds = GetMonotonicSeconds() - stats.firstFrameSeconds;
    // The display-link frames, which --frames counts, apart from those of the first showing.
    PrintToConsole("RadirPlayer: start-up %.1f ms, %d frames (+%d start-up) in %.1f ms (%.0f frames/s)\n",
        (stats.firstFrameSeconds - stats.launchSeconds) * 1000.0, stats.frames - stats.startupFrames,
        stats.startupFrames, loopSeconds * 1000.0, loopSeconds > 0.0 ? stats.frames / loopSeconds : 0.0);
    const std::string memory = FormatHostMemoryReport(GetHostMemoryReport(), ReadPeakResidentBytes());
    if (!memory.empty())
        PrintToConsole("%s", memory.c_str());
}

double MainRunLoopSeconds()
{
    return RunLoop::Main().Now();
}
} // namespace

int RunRadirPlayer(const PlayerOptions& options, int argc, char** argv)
{
    std::string bundlePath;
    std::string error;
    if (!ResolveBundlePath(options.dataFolder, bundlePath, error))
    {
        std::fprintf(stderr, "RadirPlayer: %s\n", error.c_str());
        return 2;
    }
    std::vector<ScriptedTouchEvent> touches;
    if (!options.touchScript.empty() && !LoadTouchScript(options.touchScript, touches, error))
    {
        std::fprintf(stderr, "RadirPlayer: %s\n", error.c_str());
        return 2;
    }
    std::vector<ScriptedSensorEvent> sensors;
    if (!options.sensorScript.empty() && !LoadSensorScript(options.sensorScript, sensors, error))
    {
        std::fprintf(stderr, "RadirPlayer: %s\n", error.c_str());
        return 2;
    }
    // The mix is written from the first frame on: a file that cannot be made stops the run now
    // rather than leaving it to go on without one.
    if (!options.audioWav.empty() && !CheckOutputFile(options.audioWav, error))
    {
        std::fprintf(stderr, "RadirPlayer: --audio-wav: %s\n", error.c_str());
        return 2;
    }
    // A check that reads the error log must not pass on a log that could not be written.
    const char* errorLog = std::getenv("RADIR_ERROR_LOG");
    if (errorLog != nullptr && errorLog[0] != '\0' && !CheckOutputFile(errorLog, error))
    {
        std::fprintf(stderr, "RadirPlayer: RADIR_ERROR_LOG: %s\n", error.c_str());
        return 2;
    }
    if (!SetUpPeriodicScreenshots(options.screenshotEvery, options.screenshotDir, error))
    {
        std::fprintf(stderr, "RadirPlayer: %s\n", error.c_str());
        return 2;
    }
    SetMainBundlePath(bundlePath);
    if (options.screenScale.has_value())
    {
        PlatformScreen screen = PlatformMainScreen();
        screen.scale = float(*options.screenScale);
        SetPlatformMainScreen(screen);
    }
    if (options.seed.has_value())
        GetGlobalRandom() = SeedGlobalRandom(*options.seed);
    const RequestedLevel requested {
        options.level ? options.level->first : 0, options.level ? options.level->second : 0};
    SetRequestedLevel(options.level ? &requested : nullptr);

    StartResidentMemorySampler();
    SetRasteriserThreadCount(CalculateJobSystemWorkerCount(GetProcessorCount()));
    InitHostEnvironment();
    SetVerboseConsole(options.verbose);
    // A plain log line is its text alone; warnings and errors keep their file and line.
    if (!options.verbose)
        SetStackTraceLogType(kStackTraceLogNone);
    HostApiStartRuntime(argc, argv);
    RegisterScriptingModules();
    if (options.verbose)
        SystemLog("-> registered mono modules %p\n", static_cast<const void*>(kScriptingModulesMarker));
    SetHostFeatureFlags();
    // A device whose script gives it a gyroscope or device motion is one the host turns the
    // feature on for: otherwise its readings would never be started.
    const SensorHardware hardware = SensorHardwareOf(sensors);
    GetHostState().gyroscopeFeature = hardware.gyroscope || hardware.deviceMotion;
    RegisterProgramModules();
    // The mix keeps pace with the frames: with the run loop's refresh clock when the frames run
    // fast-forwarded, with real time otherwise.
    SetAudioOutput(options.audioWav.c_str(), options.realTime ? nullptr : &MainRunLoopSeconds);
    // A write to a socket the system closed in the background then fails instead of killing us.
    std::signal(SIGPIPE, SIG_IGN);

    RegisterApplicationDelegateClass("RadirAppController", &CreateRadirAppController);
    ApplicationRunOptions run;
    run.clock = options.realTime ? RunLoop::ClockMode::kRealTime : RunLoop::ClockMode::kFastForward;
    run.displayLinkTicks = options.frames;
    run.events = options.events;
    run.touches = touches;
    run.outlastTouches = !options.framesGiven;
    // The device's sensors are the script's from launch on; its events play from activation.
    auto sensorPlayer = std::make_shared<SensorScriptPlayer>(std::move(sensors));
    run.deviceInput = [sensorPlayer](double sinceActive) { sensorPlayer->Play(sinceActive); };
    // Termination ends the process inside ApplicationMain.
    std::atexit(&PrintRunSummary);
    return ApplicationMain(argc, argv, "RadirAppController", run);
}

int RadirMain(int argc, char** argv)
{
    // Before any thread: the resident size of a long run follows what it holds, not its peaks.
    KeepHeapReturnLimitsFixed();
    PlayerOptions options;
    std::string error;
    if (!ParsePlayerOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "RadirPlayer: %s\n%s", error.c_str(), PlayerUsage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(PlayerUsage(), stdout);
        return 0;
    }
    return RunRadirPlayer(options, argc, argv);
}
