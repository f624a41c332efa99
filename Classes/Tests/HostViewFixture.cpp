/*
 * Puts the host's process-wide state into a known condition before a test and clears it again
 * afterwards, recording what the views do in between. The console handler and the frame runner are
 * plain functions, so they report through file-level variables, while the notification observers
 * append to the fixture's own list. SetUp resets the state first, then installs the recorders and
 * builds the controller last; TearDown destroys the controller before it removes them. The window
 * is left to CreateWindowAndUI.
 */
#include "Classes/Tests/HostViewFixture.h"

#include "Classes/HostState.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/RadirView.h"
#include "Classes/UI/RadirViewControllerBase.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"

#include <cstdio>

namespace
{
std::string* gHostViewConsole = nullptr;
int gHostViewFrames = 0;
bool gHostViewLastFrameSuppressed = false;

int CaptureHostViewConsole(int, const char* format, va_list args)
{
    // vsnprintf cuts a message after 1023 characters, so text beyond that never reaches m_Console.
    char buffer[1024];
    vsnprintf(buffer, sizeof(buffer), format, args);
    if (gHostViewConsole != nullptr)
        *gHostViewConsole += buffer;
    return 0;
}

void CountHostViewFrame()
{
    ++gHostViewFrames;
    // Copied while the frame runs, since the flag may have changed again by the time a test asks.
    gHostViewLastFrameSuppressed = GetHostState().presentSuppressed;
}

const char* const kHostViewNotificationNames[] = {"kRadirViewWillAppear", "kRadirViewDidAppear",
    "kRadirViewWillDisappear", "kRadirViewDidDisappear", "kRadirViewDidLayoutSubviews",
    "kRadirInterfaceWillChangeOrientation", "kRadirInterfaceDidChangeOrientation", "kRadirOnOpenURL"};
} // namespace

void HostViewFixture::SetUp()
{
    GetHostState() = HostState {};
    SetSystemVersionFlags("9.3");
    ScreenManagerIPhone::ResetState();
    ScreenManagerIPhone::SetEnabledOrientationMask(15);
    // As the player settings leave it at start-up: portrait.
    ScreenManagerIPhone::RequestHostOrientation(1);
    ResetApplicationInterface();
    ClearBundleInfo();
    ResetStatusBarCache();
    KeyboardDelegate::Destroy();
    ResetInput();
    gHostViewFrames = 0;
    gHostViewLastFrameSuppressed = false;
    SetViewFrameRunner(&CountHostViewFrame);
    gHostViewConsole = &m_Console;
    SetConsoleHandler(&CaptureHostViewConsole);
    for (const char* name : kHostViewNotificationNames)
        m_ObserverTokens.push_back(
            AddNotificationObserver(name, [this](const Notification& notification) { m_Posted.push_back(notification.name); }));
    // Built after the observers are registered, so a notification posted during construction would
    // be recorded too.
    m_Controller = std::make_unique<RadirAppController>();
}

void HostViewFixture::TearDown()
{
    KeyboardDelegate::Destroy();
    m_Controller.reset();
    for (int token : m_ObserverTokens)
        RemoveNotificationObserver(token);
    SetConsoleHandler(nullptr);
    // The pointer leads into this fixture's m_Console, which is destroyed with it, so it must not
    // outlive the test.
    gHostViewConsole = nullptr;
    SetViewFrameRunner(nullptr);
    ShutdownInput();
    ScreenManagerIPhone::ResetState();
    ClearBundleInfo();
    GetHostState() = HostState {};
}

void HostViewFixture::CreateWindowAndUI()
{
    m_Controller->CreateWindowAndView();
    // The touch surface comes from the engine view, so this has to follow CreateWindowAndView.
    SetMainTouchView(m_Controller->GetRadirView()->TouchSurface());
    m_Controller->CreateUI();
}

int HostViewFixture::PostedCount(const std::string& name) const
{
    int count = 0;
    for (const std::string& posted : m_Posted)
        count += posted == name ? 1 : 0;
    return count;
}

int HostViewFixture::FramesRun()
{
    return gHostViewFrames;
}

bool HostViewFixture::LastFrameSuppressed()
{
    return gHostViewLastFrameSuppressed;
}
