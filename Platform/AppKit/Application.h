#pragma once

#include "Platform/AppKit/PlatformDictionary.h"
#include "Platform/AppKit/PlatformLocalNotification.h"
#include "Platform/AppKit/PlatformValue.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AppKit/Touch.h"
#include "Platform/AppKit/TouchScript.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the application was launched for: a local or a remote notification the user opened.
struct LaunchOptions
{
    std::optional<PlatformLocalNotification> localNotification;
    PlatformValue::Ref remoteNotification; // the payload dictionary, or null
};

// Fetch results a remote-notification handler reports: new data, no data, failed.
enum class BackgroundFetchResult
{
    kNewData = 0,
    kNoData = 1,
    kFailed = 2,
};

// The application's life cycle as the system drives it: launching, activation, the main run
// loop, resign and become active, background and foreground, memory warnings and termination.
// The delegate receives every call on the main thread.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool WillFinishLaunching() { return true; }
    virtual bool DidFinishLaunching(const LaunchOptions& options) = 0;
    virtual void DidBecomeActive() {}
    virtual void WillResignActive() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    virtual void DidReceiveMemoryWarning() {}
    virtual void WillTerminate() {}
    // The status the process ends with when the system terminates the application, asked after
    // WillTerminate: how the run went, for whoever started it on this machine.
    virtual int TerminationStatus() const { return 0; }

    virtual void DidReceiveLocalNotification(const PlatformLocalNotification& /*notification*/) {}
    // The completion handler, when given, must be called once.
    virtual void DidReceiveRemoteNotification(
        const PlatformValue::Ref& /*payload*/, const std::function<void(BackgroundFetchResult)>& /*completion*/)
    {
    }
    virtual void DidRegisterForRemoteNotifications(const std::string& /*deviceToken*/) {}
    virtual void DidFailToRegisterForRemoteNotifications(const std::string& /*error*/) {}
    // Null texts stand for absent arguments.
    virtual bool OpenURL(const char* /*url*/, const char* /*sourceApplication*/, const char* /*annotation*/)
    {
        return false;
    }

    // A touch event of the main view: the touches it concerns and every touch down.
    virtual void TouchesEvent(const std::vector<PlatformTouchRef>& /*touches*/,
        const std::vector<PlatformTouchRef>& /*allTouches*/)
    {
    }
    // The main view the system delivers touches in, once the delegate made it.
    virtual const PlatformView* MainView() const { return nullptr; }
};

using ApplicationDelegateFactory = std::unique_ptr<ApplicationDelegate> (*)();
// Makes a delegate class known by name, as the program's main names it to ApplicationMain.
void RegisterApplicationDelegateClass(const char* name, ApplicationDelegateFactory factory);

// What the system does to the application while it runs: after the given number of display-link
// ticks, one life-cycle event.
enum class ApplicationEventKind
{
    kResignActive,
    kBecomeActive,
    kEnterBackground,
    kEnterForeground,
    kMemoryWarning,
    kTerminate,
};

struct ApplicationEvent
{
    uint64_t afterTick;
    ApplicationEventKind kind;
};

struct ApplicationRunOptions
{
    RunLoop::ClockMode clock = RunLoop::ClockMode::kFastForward;
    // The system terminates the application after this many display-link ticks; -1 never.
    int64_t displayLinkTicks = -1;
    std::vector<ApplicationEvent> events;
    LaunchOptions launch;
    // Touches played on the main view, timed from the first activation.
    std::vector<ScriptedTouchEvent> touches;
    // The termination waits past displayLinkTicks until the touches have all played and
    // kTouchScriptTail more seconds have passed, so a script alone says how long its play lasts.
    bool outlastTouches = false;
    // The device's other input (sensors, controllers), played at each refresh after the touches
    // with the seconds since the first activation; none before it.
    std::function<void(double sinceActive)> deviceInput;
};

inline constexpr double kTouchScriptTail = 1.0;

// Creates the delegate of the named class, launches it (will- and did-finish-launching), makes
// the application active and runs the main run loop. Termination ends the process with status 0
// right after the delegate's WillTerminate, as on the device; the call returns only when the run
// loop has nothing left to run (0), or with 1 and one line on standard error for an unknown
// delegate class or a refused launch.
int ApplicationMain(int argc, char** argv, const char* delegateClassName, const ApplicationRunOptions& options);

// The running application's delegate; null outside ApplicationMain.
ApplicationDelegate* GetApplicationDelegate();

// Asks the system to open the URL with the application for its scheme. This machine has no other
// application: the stand-in keeps each accepted URL, in order, and opens nothing. False, and
// nothing kept, for text that is not a URL (no scheme, or blanks and control characters).
bool PlatformOpenURL(const char* url);
const std::vector<std::string>& GetOpenedURLs();
void ClearOpenedURLs();

// Whether some application would open the URL: http and https always (the browser), other
// schemes (ASCII case ignored) once a test installed an application for them. False for text
// that is not a URL.
bool PlatformCanOpenURL(const char* url);
void SetPlatformSchemeInstalled(const std::string& scheme, bool installed);
void ClearPlatformInstalledSchemes();
