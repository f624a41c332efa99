#include "Game/Flow/Screens/ScreenshotTool.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassLibrary/File.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace Game
{
void ScreenshotTool::Construct()
{
    folder = managed::String::NewFromUTF8(kDefaultFolder);
    captureFrameRate = 60;
    interval = 20;
    mode = kOnKey;
    superSize = 1;
    pauseKeyEnabled = true;
}

// The folder is a scene setting that reaches the capture path as it is: a ".." part or a leading
// separator would write outside the documents folder.
bool ScreenshotTool::IsContainedFolder(managed::String* name)
{
    if (name == nullptr)
        return false;
    const std::string text = name->ToUTF8();
    if (!text.empty() && (text.front() == '/' || text.front() == '\\'))
        return false;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find_first_of("/\\", start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

managed::String* ScreenshotTool::FileNameFor(managed::String* name, int32_t frame)
{
    return managed::String::NewFromUTF8(name->ToUTF8() + "/screenshot-" + std::to_string(frame) + ".png");
}

// A refused or unwritable folder is one error, and the tool stops: no capture goes elsewhere.
void ScreenshotTool::Start()
{
    if (mode == kEveryFrame)
        RadirEngine::Time::set_captureFramerate(captureFrameRate);
    countdown = interval;
    if (!IsContainedFolder(folder))
    {
        RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8(kRefusedFolderError), this);
        set_enabled(false);
        return;
    }
    managed::String* base = RadirEngine::Application::get_persistentDataPath();
    managed::String* path = managed::String::NewFromUTF8(base->ToUTF8() + "/" + folder->ToUTF8());
    try
    {
        if (!managed::Directory::Exists(path))
            managed::Directory::CreateDirectory(path);
    }
    catch (...)
    {
        RadirEngine::ScriptLog::Error(
            managed::String::NewFromUTF8(kUnwritableFolderError + path->ToUTF8()), this);
        set_enabled(false);
    }
}

void ScreenshotTool::Update()
{
    if (mode == kEveryFrame)
        Capture();
    else if (mode == kOnKey)
    {
        if (RadirEngine::Input::GetKeyDown(kCaptureKey))
            Capture();
    }
    else if (mode == kEveryInterval && countdown == 0)
    {
        Capture();
        countdown = interval;
    }
    if (countdown > 0)
        --countdown;
    if (pauseKeyEnabled && RadirEngine::Input::GetKeyDown(kPauseKey))
    {
        if (paused)
            RadirEngine::Time::set_timeScale(savedTimeScale);
        else
        {
            savedTimeScale = RadirEngine::Time::get_timeScale();
            RadirEngine::Time::set_timeScale(0.0f);
        }
        paused = !paused;
    }
}

void ScreenshotTool::Capture()
{
    if (!IsContainedFolder(folder))
    {
        RadirEngine::ScriptLog::Error(managed::String::NewFromUTF8(kRefusedFolderError), this);
        return;
    }
    RadirEngine::Application::CaptureScreenshot(FileNameFor(folder, RadirEngine::Time::get_frameCount()), superSize);
}

RADIR_MANAGED_CLASS(ScreenshotTool, RadirEngine::MonoBehaviour, kGameNamespace, "ScreenshotTool")
{
    RADIR_FIELD(folder);
    RADIR_FIELD(captureFrameRate);
    RADIR_FIELD(interval);
    RADIR_FIELD(mode);
    RADIR_FIELD(superSize);
    RADIR_FIELD(pauseKeyEnabled);
    RADIR_FIELD(countdown).Private();
    RADIR_FIELD(savedTimeScale).Private();
    RADIR_FIELD(paused).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(Capture);
}
} // namespace Game
