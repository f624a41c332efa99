/*
 * Prepares a folder for periodic screenshots, then requests one on each frame whose number is a
 * multiple of the period. The period starts at 0 and is stored only after the folder has passed
 * its checks, so without a successful setup the per-frame call does nothing.
 */
#include "Classes/HostScreenshots.h"

#include "Classes/PlayerOptions.h"
#include "Runtime/Player/Screenshots.h"

#include <cstdio>
#include <filesystem>

namespace
{
int s_ScreenshotEvery = 0;
} // namespace

bool SetUpPeriodicScreenshots(int everyFrames, const std::string& folder, std::string& error)
{
    if (everyFrames <= 0)
        return true;
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code || !std::filesystem::is_directory(folder, code))
    {
        error = "cannot make the screenshot folder '" + folder + "'" + (code ? ": " + code.message() : std::string());
        return false;
    }
    // A folder that takes no file would fail only as the frames are written, each without its path.
    std::string reason;
    if (!CheckOutputFile((std::filesystem::path(folder) / "frame-000000.png").string(), reason))
    {
        error = "the screenshot folder '" + folder + "' takes no files: " + reason;
        return false;
    }
    // An absolute path keeps the destination fixed if the working directory changes later.
    SetScreenshotFolder(std::filesystem::absolute(folder, code).lexically_normal().string());
    s_ScreenshotEvery = everyFrames;
    return true;
}

void QueuePeriodicScreenshot(int frame)
{
    // With a period of 30, frames 0, 30 and 60 are queued and frame 31 is not.
    if (s_ScreenshotEvery <= 0 || frame % s_ScreenshotEvery != 0)
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06d.png", frame);
    QueueScreenshot(name, 0);
}
