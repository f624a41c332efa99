#pragma once

#include <string>

// The host's part of running the engine, without a window, a graphics device or a display link:
// the entry points of Runtime/Player/PlayerStartup.h in the host's order, and frames run back to
// back on a clock that advances one frame interval per frame instead of waiting for real time.

struct HeadlessPlayerOptions
{
    int frames = 300;
    // The player data folder (a bundle's "Data"); its parent stands for the bundle.
    std::string dataFolder = "Data";
    // The mix as a 16-bit WAV file (empty: no file).
    std::string audioWav;
};

// "--frames N" (N >= 0), "--data FOLDER" and "--audio-wav FILE"; false with the reason in `error`.
bool ParseHeadlessPlayerOptions(int argc, const char* const* argv, HeadlessPlayerOptions& options, std::string& error);

// The audio mix follows the engine's simulated clock, into the WAV file when a path is given, else
// into the null sink. Before StartHeadlessPlayer.
void UseHeadlessAudioOutput(const char* wavPath);

// The libraries above the player (audio), then StartRuntime, the scripting runtime, PlayerInitEngineNoGraphics and PlayerInitEngineGraphics
// with the fast-forward clock installed, then LoadStartupScene. On a failure prints the host's
// failure line and returns false; the process is then expected to exit.
bool StartHeadlessPlayer(const char* dataFolder, int argc, const char* const* argv);
// One PlayerLoop per frame, each a target-frame-rate interval later on the engine's clock.
void RunHeadlessFrames(int frames);
// ShutdownPlayer with force quit, then StopRuntime.
void StopHeadlessPlayer();

// All of the above; the process exit code.
int RunHeadlessPlayer(const HeadlessPlayerOptions& options, int argc, const char* const* argv);
