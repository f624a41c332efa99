/*
 * Runs the engine on a simulated clock, as fast as the machine allows. Each frame moves the clock
 * by one fixed step and then runs the player loop, so game time does not depend on real speed.
 * RunHeadlessPlayer shows the order of calls: choose the audio output, start, run frames, stop.
 * The time manager and the audio output read the same clock, which keeps them on one timeline.
 */
#include "Tools/HeadlessPlayer/HeadlessPlayer.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// The engine's clock: seconds of simulated time, advanced only between frames. The audio mixer
// thread reads it too.
std::atomic<double> gSimulatedSeconds {0.0};

// A plain function, so that its address can be given to both the time manager and the audio
// output.
double SimulatedClock()
{
    return gSimulatedSeconds.load(std::memory_order_relaxed);
}

// The display link's pace: the target frame rate, 30 by default, at most 60.
double FrameInterval()
{
    int rate = GetTargetFrameRate();
    // Zero and negative rates mean that none is set: -1 gives a step of 1/30 s, and 120 is cut to
    // 60, a step of 1/60 s.
    if (rate <= 0)
        rate = 30;
    if (rate > 60)
        rate = 60;
    return 1.0 / rate;
}

void Fail(const char* text)
{
    PrintToConsole("   %s\n", text);
}

std::string AbsoluteFolder(const char* folder)
{
    // With an error code the call does not throw for a path that cannot be resolved; the folder is
    // then used as given.
    std::error_code code;
    std::filesystem::path path = std::filesystem::absolute(folder, code);
    if (code)
        return folder;
    return path.lexically_normal().string();
}
} // namespace

bool ParseHeadlessPlayerOptions(int argc, const char* const* argv, HeadlessPlayerOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        // An option in last place has no value, so it falls through to the error branch below.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argument, "--frames") == 0 && hasValue)
        {
            const char* value = argv[++i];
            const char* end = value + std::strlen(value);
            int frames = 0;
            const std::from_chars_result result = std::from_chars(value, end, frames);
            // The whole text must be a number: "12x" stops before its end, "-1" is negative and an
            // overflowing value sets the error code. "0" is accepted.
            if (result.ec != std::errc() || result.ptr != end || frames < 0)
            {
                error = std::string("--frames wants a count of frames, not '") + value + "'";
                return false;
            }
            options.frames = frames;
        }
        else if (std::strcmp(argument, "--data") == 0 && hasValue)
            options.dataFolder = argv[++i];
        else if (std::strcmp(argument, "--audio-wav") == 0 && hasValue)
            options.audioWav = argv[++i];
        else
        {
            error = std::string("unknown or incomplete option '") + argument + "'";
            return false;
        }
    }
    return true;
}

void UseHeadlessAudioOutput(const char* wavPath)
{
    SetAudioOutput(wavPath, &SimulatedClock);
}

bool StartHeadlessPlayer(const char* dataFolder, int argc, const char* const* argv)
{
    RegisterAudio();
    StartRuntime(argc, argv);
    SetupCommandLineArguments(argc, argv);

    const std::string data = AbsoluteFolder(dataFolder);
    // For data in /a/b/Data the contents folder is /a/b.
    const std::string contents = std::filesystem::path(data).parent_path().string();
    const char* const runtimeArguments[] = {""};
    // The script classes must be registered before the scripting runtime starts.
    RegisterScriptApi();
    if (!InitScriptingRuntime(data.c_str(), data.c_str(), 1, runtimeArguments))
    {
        Fail("RI2ZIZ intialization failed");
        return false;
    }
    if (!PlayerInitEngineNoGraphics(data.c_str(), contents.c_str()))
    {
        Fail("engine intialization failed");
        return false;
    }
    if (!PlayerInitEngineGraphics())
    {
        Fail("gfx intialization failed");
        return false;
    }
    // Set before the first scene loads, so that the scene starts on simulated time.
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetMonotonicClock(&SimulatedClock);
    if (!LoadStartupScene())
    {
        Fail("first scene load failed");
        return false;
    }
    return true;
}

void RunHeadlessFrames(int frames)
{
    // Read once per call, so a frame rate changed by a script during these frames counts from the
    // next call.
    const double interval = FrameInterval();
    for (int frame = 0; frame < frames; ++frame)
    {
        // A separate load and store is enough because this is the sole writer. At 30 frames a
        // second, 90 frames add 3 simulated seconds.
        gSimulatedSeconds.store(gSimulatedSeconds.load(std::memory_order_relaxed) + interval, std::memory_order_relaxed);
        PlayerLoop(false, true, nullptr);
    }
}

void StopHeadlessPlayer()
{
    ShutdownPlayer(true);
    StopRuntime();
}

int RunHeadlessPlayer(const HeadlessPlayerOptions& options, int argc, const char* const* argv)
{
    // Measured on the real clock, since simulated time says nothing about speed.
    const double started = GetMonotonicSeconds();
    UseHeadlessAudioOutput(options.audioWav.c_str());
    if (!StartHeadlessPlayer(options.dataFolder.c_str(), argc, argv))
        return 1;
    const double firstFrame = GetMonotonicSeconds();
    RunHeadlessFrames(options.frames);
    const double loopSeconds = GetMonotonicSeconds() - firstFrame;
    // 300 frames in 1500 ms print as 200 frames/s; a loop time of zero prints 0 instead of
    // dividing by it.
    PrintToConsole("HeadlessPlayer: start-up %.1f ms, %d frames in %.1f ms (%.0f frames/s)\n",
        (firstFrame - started) * 1000.0, options.frames, loopSeconds * 1000.0,
        loopSeconds > 0.0 ? options.frames / loopSeconds : 0.0);
    StopHeadlessPlayer();
    return 0;
}
