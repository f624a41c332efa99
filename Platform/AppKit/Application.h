#pragma once

#include "Platform/AppKit/RunLoop.h"

#include <cstdint>
#include <memory>
#include <vector>

// The application's life cycle as the system drives it: launching, activation, the main run
// loop, resign and become active, background and foreground, memory warnings and termination.
// The delegate receives every call on the main thread.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool WillFinishLaunching() { return true; }
    virtual bool DidFinishLaunching() = 0;
    virtual void DidBecomeActive() {}
    virtual void WillResignActive() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    virtual void DidReceiveMemoryWarning() {}
    virtual void WillTerminate() {}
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
};

// Creates the delegate of the named class, launches it (will- and did-finish-launching), makes
// the application active and runs the main run loop until the application is terminated or has
// nothing left to run. 1 with one line on standard error for an unknown delegate class or a
// refused launch; else 0.
int ApplicationMain(int argc, char** argv, const char* delegateClassName, const ApplicationRunOptions& options);

// The running application's delegate; null outside ApplicationMain.
ApplicationDelegate* GetApplicationDelegate();
