#pragma once

#include "Platform/AppKit/Application.h"
#include "Platform/Sensors/SensorScript.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the player program runs on this machine: RadirPlayer [--frames N] [--data FOLDER]
// [--real-time] [--touches FILE] [--sensors FILE] [--audio-wav FILE] [--screenshot-every N --screenshot-dir FOLDER]
// [--seed N] [--level W:L] [--screen-scale S].
struct PlayerOptions
{
    // Display-link frames before the system terminates the application (the host also runs its
    // start-up frames before them); -1 runs until a quit.
    int frames = 300;
    // --frames was given; without it a touch script's run lasts until its last touch is a second
    // past, however many frames that takes beyond these.
    bool framesGiven = false;
    // The bundle's player data folder, named "Data"; its parent stands for the bundle.
    std::string dataFolder = "Data";
    // Frames paced by the display's refresh instead of run back to back on a simulated clock.
    bool realTime = false;
    // A touch script played on the main view (see TouchScript.h); empty for none.
    std::string touchScript;
    // Motion readings and game controllers played on the device (see SensorScript.h); empty for
    // none, and the device has no motion sensor and no controller.
    std::string sensorScript;
    // The audio mix as a 16-bit WAV file, paced like the frames; empty for none.
    std::string audioWav;
    // A screenshot every this many frames (0 none), written as PNG into the screenshot folder,
    // which stands in for the documents folder.
    int screenshotEvery = 0;
    std::string screenshotDir;
    // The engine's random state starts from this seed instead of the wall clock, so two runs of
    // the same input draw the same numbers.
    std::optional<uint32_t> seed;
    // The level to start in directly (world, level), instead of the first scene; a summary of the
    // play is printed at exit.
    std::optional<std::pair<int32_t, int32_t>> level;
    // Pixels per point of the device's main screen instead of its own (2): the same points, layout
    // and touches on fewer or more pixels to draw.
    std::optional<int> screenScale;
    // Developer diagnostics on the console (stack blocks of plain log lines, extension list).
    bool verbose = false;
    // Print the usage and stop.
    bool help = false;
    // Life-cycle events the system delivers during the run (tests).
    std::vector<ApplicationEvent> events;
};

// One line per option.
const char* PlayerUsage();
// False with the reason in `error`.
bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);
// Reads and checks the touch script; false with "<file>: line <n>: <reason>" in `error`.
bool LoadTouchScript(const std::string& path, std::vector<ScriptedTouchEvent>& events, std::string& error);
// Reads and checks the sensor script; false with "sensor script '<file>': line <n>: <reason>".
bool LoadSensorScript(const std::string& path, std::vector<ScriptedSensorEvent>& events, std::string& error);
// Whether a file can be written at `path` (its folder exists and takes a new file); an existing
// file is left as it is, a file made for the check is removed. False with the reason in `error`.
bool CheckOutputFile(const std::string& path, std::string& error);
// The bundle folder of an existing data folder named "Data"; false with the reason otherwise.
bool ResolveBundlePath(const std::string& dataFolder, std::string& bundlePath, std::string& error);
