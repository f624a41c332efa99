#include "Classes/HostEnvironment.h"
#include "Classes/Tests/ChildProcess.h"
#include "Platform/AppKit/Application.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Codes a child returns for the check that failed; 0 is success.
enum QueryFailure : int
{
    kQueryNotRegistered = 20,
    kURLNotOpened,
    kWrongAnswer,
};

template<class F> F RegisteredCall(const char* name)
{
    return reinterpret_cast<F>(managed::InternalCalls::Resolve(name));
}

// The host's calls as the program registers them, after the host started the engine.
int CheckHostQueriesInStartedEngine(const std::string& bundle)
{
    StartEngineThroughTheHost(bundle);

    auto openURL = RegisteredCall<void (*)(ScriptingStringPtr)>("RadirEngine.Application::OpenURL");
    auto language = RegisteredCall<int32_t (*)()>("RadirEngine.Application::get_systemLanguage");
    auto touchCount = RegisteredCall<int32_t (*)()>("RadirEngine.Input::get_touchCount");
    auto width = RegisteredCall<int32_t (*)()>("RadirEngine.Screen::get_width");
    auto height = RegisteredCall<int32_t (*)()>("RadirEngine.Screen::get_height");
    auto multiTouch = RegisteredCall<void (*)(bool)>("RadirEngine.Input::set_multiTouchEnabled");
    if (openURL == nullptr || language == nullptr || touchCount == nullptr || width == nullptr || height == nullptr
        || multiTouch == nullptr)
        return kQueryNotRegistered;

    PlatformView view {320, 480};
    view.multipleTouchEnabled = true;
    SetMainTouchView(&view);
    multiTouch(false);
    const bool switchedOff = !view.multipleTouchEnabled;
    SetMainTouchView(nullptr);
    if (!switchedOff)
        return kWrongAnswer;

    ClearOpenedURLs();
    openURL(ScriptingStringNew("radir://level/3"));
    openURL(ScriptingStringNew("not a url"));
    openURL(nullptr);
    if (GetOpenedURLs() != std::vector<std::string> {"radir://level/3"})
        return kURLNotOpened;
    if (language() != GetSystemLanguage() || touchCount() != GetTouchCount()
        || width() != ScreenManagerIPhone::RenderingWidth() || height() != ScreenManagerIPhone::RenderingHeight())
        return kWrongAnswer;
    ShutdownPlayer(true);
    return 0;
}
} // namespace

TEST(HostQueryBindings, ScriptsReachTheHostThroughTheRegisteredCalls)
{
    const ChildResult run = RunOnSampleBundle(&CheckHostQueriesInStartedEngine);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
