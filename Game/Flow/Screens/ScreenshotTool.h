#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// A development tool: numbered screenshots every frame, on a key or every `interval` frames into
// a folder of the documents folder, and a key that freezes and restores the game time.
struct ScreenshotTool : RadirEngine::MonoBehaviour
{
    enum Mode : int32_t
    {
        kEveryFrame = 0,
        kOnKey = 1,
        kEveryInterval = 2,
    };
    static constexpr int32_t kCaptureKey = 127; // Delete
    static constexpr int32_t kPauseKey = 112;   // P
    static constexpr const char* kDefaultFolder = "Screenshots";
    static constexpr const char* kRefusedFolderError
        = "ScreenshotTool: the folder must stay inside the documents folder (no '..' parts, no leading separator).";
    static constexpr const char* kUnwritableFolderError = "ScreenshotTool: the folder cannot be made: ";

    managed::String* folder;
    int32_t captureFrameRate;
    int32_t interval;
    int32_t mode;
    int32_t superSize;
    bool pauseKeyEnabled;
    int32_t countdown;
    float savedTimeScale;
    bool paused;

    void Construct();
    void Start();
    void Update();
    void Capture();

    // A folder name that, joined to the documents folder, stays inside it.
    static bool IsContainedFolder(managed::String* name);
    // "<folder>/screenshot-<frame>.png"
    static managed::String* FileNameFor(managed::String* name, int32_t frame);
};
RADIR_MANAGED_TYPE(ScreenshotTool);
} // namespace Game
