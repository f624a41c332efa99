/*
 * Runs a registered delegate through launch, activation and the main run loop, playing scripted
 * events, touches and device input from the run options on the way. The tick observer delivers
 * life-cycle events and decides on termination, while the refresh observer feeds input timed from
 * the activation. Termination exits the process from inside the loop, so ApplicationMain returns
 * just for a failed start or a loop with nothing left. The rest keeps the URLs opened and the
 * schemes installed, with one text check in front of both URL queries.
 */
#include "Platform/AppKit/Application.h"

#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace
{
std::map<std::string, ApplicationDelegateFactory>& DelegateClasses()
{
    // Built on first use, so a class can be registered from a static initializer in another source
    // file, whatever order those run in.
    static std::map<std::string, ApplicationDelegateFactory> classes;
    return classes;
}

ApplicationDelegate* gRunningDelegate = nullptr;

// Listeners hear each event after the delegate handled it.
void PostApplicationNotification(const char* name, const ApplicationDelegate& delegate)
{
    PostNotification(name, &delegate, {});
}

void DeliverApplicationEvent(ApplicationDelegate& delegate, ApplicationEventKind kind)
{
    switch (kind)
    {
    case ApplicationEventKind::kResignActive:
        delegate.WillResignActive();
        PostApplicationNotification(kApplicationWillResignActiveNotification, delegate);
        break;
    case ApplicationEventKind::kBecomeActive:
        delegate.DidBecomeActive();
        PostApplicationNotification(kApplicationDidBecomeActiveNotification, delegate);
        break;
    case ApplicationEventKind::kEnterBackground:
        delegate.DidEnterBackground();
        PostApplicationNotification(kApplicationDidEnterBackgroundNotification, delegate);
        break;
    case ApplicationEventKind::kEnterForeground:
        delegate.WillEnterForeground();
        PostApplicationNotification(kApplicationWillEnterForegroundNotification, delegate);
        break;
    case ApplicationEventKind::kMemoryWarning:
        delegate.DidReceiveMemoryWarning();
        PostApplicationNotification(kApplicationDidReceiveMemoryWarningNotification, delegate);
        break;
    case ApplicationEventKind::kTerminate:
        // As on the device, a terminated application never returns from its main: whatever the
        // run still holds belongs to an engine that has already shut down.
        delegate.WillTerminate();
        PostApplicationNotification(kApplicationWillTerminateNotification, delegate);
        std::fflush(nullptr);
        // The status is asked last, so the delegate can still settle it in WillTerminate. exit
        // does not unwind the stack: the delegate held by ApplicationMain is not destroyed.
        std::exit(delegate.TerminationStatus());
        break;
    }
}
} // namespace

void RegisterApplicationDelegateClass(const char* name, ApplicationDelegateFactory factory)
{
    // Registering a name again replaces its factory.
    DelegateClasses()[name] = factory;
}

int ApplicationMain(int /*argc*/, char** /*argv*/, const char* delegateClassName, const ApplicationRunOptions& options)
{
    const auto found = DelegateClasses().find(delegateClassName != nullptr ? delegateClassName : "");
    if (found == DelegateClasses().end())
    {
        std::fprintf(stderr, "ApplicationMain: no application delegate class named '%s'\n",
            delegateClassName != nullptr ? delegateClassName : "");
        return 1;
    }
    std::unique_ptr<ApplicationDelegate> delegate = found->second();
    ApplicationDelegate& app = *delegate;
    gRunningDelegate = &app;

    RunLoop& loop = RunLoop::Main();
    loop.SetClockMode(options.clock);
    // A copy, because the options are const and the termination may be added below.
    std::vector<ApplicationEvent> events = options.events;
    const bool outlast = options.outlastTouches && !options.touches.empty();
    // Added at the end, so events given for the same tick still run first: with 10 ticks and a
    // memory warning after tick 10, the warning comes before the termination. A negative count
    // adds nothing, and a run that outlasts its touches is ended by the tick observer instead.
    if (options.displayLinkTicks >= 0 && !outlast)
        events.push_back({uint64_t(options.displayLinkTicks), ApplicationEventKind::kTerminate});
    std::unique_ptr<TouchScriptPlayer> touchPlayer;
    double activeSince = 0.0;
    bool active = false;
    // Seconds after the activation: a last touch at 2.5 gives 3.5. The last entry in the list
    // counts, so the touches are expected in time order.
    const double touchesEnd = outlast ? options.touches.back().time + kTouchScriptTail : 0.0;
    loop.SetTickObserver(
        [&app, &events, &loop, &touchPlayer, &activeSince, outlast, touchesEnd, &options](uint64_t ticks)
        {
            // Events run in their given order; termination ends the process.
            for (size_t i = 0; i < events.size(); ++i)
            {
                // The whole list is scanned at each tick, so the events need not be sorted by
                // tick.
                if (events[i].afterTick != ticks)
                    continue;
                DeliverApplicationEvent(app, events[i].kind);
            }
            // The tick limit is a minimum here: the player must also have finished and the tail
            // must have passed. With a limit of 100 ticks and touches that end later, the run goes
            // on beyond 100.
            if (outlast && options.displayLinkTicks >= 0 && ticks >= uint64_t(options.displayLinkTicks)
                && touchPlayer != nullptr && touchPlayer->Finished() && loop.Now() - activeSince >= touchesEnd)
                DeliverApplicationEvent(app, ApplicationEventKind::kTerminate);
        });

    // Touches are dispatched at each refresh, before the frame it drives.
    loop.SetRefreshObserver(
        [&app, &touchPlayer, &activeSince, &active, &options](double now)
        {
            // The player is made after the activation, so no touch arrives before it.
            if (touchPlayer != nullptr)
            {
                std::vector<PlatformTouchRef> touches, allTouches;
                // Several events can fall due between two refreshes; each is dispatched on its
                // own, in one go.
                while (touchPlayer->NextDue(now - activeSince, touches, allTouches))
                    app.TouchesEvent(touches, allTouches);
            }
            if (active && options.deviceInput)
                options.deviceInput(now - activeSince);
        });

    int status = 0;
    // If the first call refuses, the second is not made. A refusal skips the loop but still
    // reaches the cleanup below.
    if (!app.WillFinishLaunching() || !app.DidFinishLaunching(options.launch))
    {
        std::fprintf(stderr, "ApplicationMain: the application delegate refused to launch\n");
        status = 1;
    }
    else
    {
        PostApplicationNotification(kApplicationDidFinishLaunchingNotification, app);
        app.DidBecomeActive();
        PostApplicationNotification(kApplicationDidBecomeActiveNotification, app);
        // Time zero for touches and device input, taken once the delegate has become active. A
        // later resign and activation does not move it.
        activeSince = loop.Now();
        active = true;
        // The main view is asked for now because the delegate may create it during launch.
        if (!options.touches.empty())
            touchPlayer = std::make_unique<TouchScriptPlayer>(options.touches, app.MainView());
        // A run that ends at tick 0 terminates before any tick.
        if (options.displayLinkTicks == 0)
            DeliverApplicationEvent(app, ApplicationEventKind::kTerminate);
        loop.Run();
    }
    // Both observers hold references to locals of this function, so they must be gone from the
    // loop before it returns.
    loop.SetTickObserver(nullptr);
    loop.SetRefreshObserver(nullptr);
    // Cleared while the delegate still exists; it is destroyed when this function returns.
    gRunningDelegate = nullptr;
    return status;
}

ApplicationDelegate* GetApplicationDelegate()
{
    return gRunningDelegate;
}

namespace
{
std::vector<std::string> gOpenedURLs;
std::set<std::string> gInstalledSchemes; // lowercase

std::string LowercaseText(std::string text)
{
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsURLText(const char* text)
{
    // A scheme is a letter, then letters, digits, "+", "-" or "."; then ":".
    if (text == nullptr || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    // The first character is known to be a letter. For "my-app:x" the index stops at 6, on the
    // colon; "path/file" stops at the slash and is refused.
    size_t i = 1;
    while (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' || text[i] == '-' || text[i] == '.')
        ++i;
    if (text[i] != ':')
        return false;
    for (; text[i] != '\0'; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}
} // namespace

bool PlatformOpenURL(const char* url)
{
    if (!IsURLText(url))
        return false;
    // The text is copied, so the caller's buffer may go away afterwards.
    gOpenedURLs.emplace_back(url);
    return true;
}

const std::vector<std::string>& GetOpenedURLs()
{
    return gOpenedURLs;
}

void ClearOpenedURLs()
{
    gOpenedURLs.clear();
}

bool PlatformCanOpenURL(const char* url)
{
    if (!IsURLText(url))
        return false;
    const std::string text(url);
    const std::string scheme = LowercaseText(text.substr(0, text.find(':')));
    return scheme == "http" || scheme == "https" || gInstalledSchemes.count(scheme) != 0;
}

void SetPlatformSchemeInstalled(const std::string& scheme, bool installed)
{
    // Stored in lowercase to match the lookup in PlatformCanOpenURL. The scheme is given without
    // its colon; installing twice or removing an unknown one changes nothing.
    if (installed)
        gInstalledSchemes.insert(LowercaseText(scheme));
    else
        gInstalledSchemes.erase(LowercaseText(scheme));
}

void ClearPlatformInstalledSchemes()
{
    gInstalledSchemes.clear();
}
