/*
 * Carries the application's life cycle into the engine. Launch prepares the engine, window and
 * view, the first activation schedules StartRadir on the run loop, and later resign and activate
 * calls pause and resume the player. Calls in the other direction come through the table built by
 * InstallHostCallbacks, which finds the controller through a global pointer that the constructor
 * sets and the destructor clears. HostState carries the pause and activity flags from one call to
 * the next. Incoming notifications and URLs are posted under the names AppDelegateListener
 * subscribes to, and notifications go on to the host API as well.
 */
#include "Classes/RadirAppController.h"

#include <utility>

#include "Classes/DisplayManager.h"
#include "Classes/HostMemoryReport.h"
#include "Classes/HostState.h"
#include "Classes/LevelStart.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/RadirView.h"
#include "Classes/UI/RadirViewControllerBase.h"
#include "Classes/UI/SplashScreenController.h"
#include "Classes/iPhoneSensors.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AppKit/UI/Window.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/Media/CaptureAuthorization.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/ErrorLogFile.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"

#include <cstdlib>

namespace
{
// Null except between the controller's constructor and destructor.
RadirAppController* gAppController = nullptr;
HostRunStats gHostRunStats;

// The engine's clock is the run loop's, so fast-forwarded frames advance game time as real ones.
double RunLoopClockSeconds()
{
    return RunLoop::Main().Now();
}

uint64_t RunLoopClockNanoseconds()
{
    // The cast drops any fraction of a nanosecond: 1.5 seconds gives 1500000000.
    return uint64_t(RunLoop::Main().Now() * 1e9);
}

// Fast-forwarded frames are frame-exact (a seeded play is the same on a busy machine): a load
// ends on the frame the game's time gives it, not on the one its thread happens to finish by.
void MakeLoadsFrameExact()
{
    // With a real-time clock the preload manager keeps its own clock and waiting behaviour.
    if (RunLoop::Main().GetClockMode() == RunLoop::ClockMode::kRealTime)
        return;
    PreloadManager& preload = GetPreloadManager();
    preload.SetClock(&RunLoopClockNanoseconds);
    preload.SetWaitsForLoadingThread(true);
}

// The callbacks look the controller up when they run and use it without a null check, so they may
// only be called while it exists. The destructor replaces the table with an empty one for that
// reason.
void InstallHostCallbacks()
{
    HostCallbacks callbacks;
    callbacks.notifyGfxInited = [] { return GetAppController()->CallbackGfxInited(); };
    callbacks.notifyPresent = [](const RadirFrameStats& stats) { GetAppController()->CallbackPresent(stats); };
    callbacks.notifyFrameRateChange = [](int rate) { GetAppController()->CallbackFramerateChange(rate); };
    callbacks.initMainDisplayRendering = []
    {
        if (DisplayConnection* main = DisplayManager::Instance().MainDisplay())
            main->InitRendering();
    };
    callbacks.selectedRenderingApi = [] { return GetAppController()->RenderingAPI(); };
    callbacks.getEAGLContext = [] { return GetAppController()->GetGLContext(); };
    callbacks.getMetalDevice = [] { return GetAppController()->GetMetalDevice(); };
    callbacks.getMetalBundle = [] { return GetAppController()->HasMetalBundle(); };
    callbacks.getDisplayScreens = [](void** screens, int capacity)
    {
        // The screens are collected in a typed list first, as the caller's array holds untyped
        // pointers. A negative capacity counts as zero. The copy stops at the smaller of count and
        // capacity, while the count is returned as it is: with capacity 2 and a count of 3, two
        // slots are written and 3 is returned.
        std::vector<Screen*> found(size_t(std::max(capacity, 0)));
        const int count = GetDisplayScreens(found.data(), capacity);
        for (int i = 0; i < count && i < capacity; ++i)
            screens[i] = found[size_t(i)];
        return count;
    };
    callbacks.callQuitHandler = [] { GetAppController()->RunQuitHandler(); };
    callbacks.startMotionSensors = &StartHostMotionSensors;
    callbacks.pushMotionValues = &PushHostMotionValues;
    SetHostCallbacks(callbacks);
}
// What observers of the notification center see of a payload: its top-level string keys, each
// with its text (empty for values that have none).
PlatformDictionary DescribePayload(const PlatformValue::Ref& payload)
{
    PlatformDictionary details;
    if (payload == nullptr)
        return details;
    for (const auto& [key, value] : payload->entries)
    {
        // Entries whose key is not a string are left out, and a null value keeps its key with an
        // empty text. If a key's text occurs twice, the later entry wins.
        if (key != nullptr && key->IsString())
            details[key->text] = value != nullptr ? value->TextValue() : std::string();
    }
    return details;
}

// The texts a local notification carries, by property name.
PlatformDictionary DescribeLocalNotification(const PlatformLocalNotification& notification)
{
    PlatformDictionary details;
    const std::pair<const char*, const std::optional<std::string>*> texts[]
        = {{"alertBody", &notification.alertBody}, {"alertAction", &notification.alertAction},
            {"alertLaunchImage", &notification.alertLaunchImage}, {"soundName", &notification.soundName}};
    for (const auto& [name, text] : texts)
    {
        // An unset text leaves its key out; one that is set but empty is listed as empty.
        if (*text)
            details[name] = **text;
    }
    return details;
}
} // namespace

RadirAppController::RadirAppController()
{
    // Set ahead of InstallHostCallbacks, whose callbacks reach the controller through this
    // pointer.
    gAppController = this;
    gHostRunStats = HostRunStats {};
    gHostRunStats.launchSeconds = GetMonotonicSeconds();
    InstallHostCallbacks();
    // The player loop renders as many displays as the display manager has connections.
    PlayerLoopServices services = GetPlayerLoopServices();
    // The services are read, changed in one field and stored back, so the others keep their
    // values.
    services.displayCount = &GetDisplayCount;
    SetPlayerLoopServices(services);
}

RadirAppController::~RadirAppController()
{
    HideActivityIndicator();
    HideSplashScreen();
    // Emptied while the global pointer is still set, as the callbacks dereference it.
    SetHostCallbacks(HostCallbacks {});
    // The main connection borrows this delegate's window and view.
    DisplayManager::Shutdown();
    ForgetRenderingAPI();
    gAppController = nullptr;
}

RadirAppController* GetAppController()
{
    return gAppController;
}

HostRunStats& GetHostRunStats()
{
    return gHostRunStats;
}

bool RadirAppController::WillFinishLaunching()
{
    return true;
}

bool RadirAppController::DidFinishLaunching(const LaunchOptions& options)
{
    PrintToConsole("-> applicationDidFinishLaunching()\n");
    // Notifications that came with the launch are handed over before the engine is initialized.
    if (options.localNotification)
        HostApiReceivedLocalNotification(*options.localNotification);
    if (options.remoteNotification)
        HostApiReceivedRemoteNotification(options.remoteNotification);
    HostApiInitEngineNoGraphics(GetMainBundlePath().c_str());
    // The context's back buffer stands for the display's surface: the screen's size in pixels,
    // turned as the device is for a game locked to landscape (left 3, right 4).
    const PlatformScreen screen = PlatformMainScreen();
    // A screen of 320 by 568 points at scale 2 gives 640 by 1136 pixels, and a game locked to
    // landscape turns that into 1136 by 640. A screen that is already wider than high is not
    // swapped.
    int width = int(screen.width * screen.scale);
    int height = int(screen.height * screen.scale);
    const int orientation = HostApiGetRequestedOrientation();
    if ((orientation == 3 || orientation == 4) && width < height)
        std::swap(width, height);
    SetMasterBackBufferSizeGLES(width, height);
    // The choice has to be made first, because the view class is set up for the result of
    // RenderingAPI().
    SelectRenderingAPI();
    RadirRenderingView::InitializeForAPI(RenderingAPI());
    // Must leave m_RadirView set, as the next step uses it without a null check.
    CreateWindowAndView();
    // The engine's view takes several fingers until a script switches that off.
    SetMainTouchView(m_RadirView->TouchSurface());
    InstallKeyboardHostHooks();
    CreateUI();
    PreStartRadir();
    KeyboardDelegate::Initialize();
    return true;
}

const PlatformView* RadirAppController::MainView() const
{
    // Null until the view has been created.
    return m_RadirView != nullptr ? m_RadirView->TouchSurface() : nullptr;
}

void RadirAppController::DidBecomeActive()
{
    PrintToConsole("-> applicationDidBecomeActive()\n");
    if (m_SnapshotView != nullptr)
    {
        // The controller owns the snapshot and the root view was given a bare pointer, so it is
        // detached before it is freed.
        m_SnapshotView->RemoveFromSuperview();
        m_SnapshotView.reset();
    }
    HostState& state = GetHostState();
    if (state.engineReady)
    {
        // Resume only what the resign paused: a script's own pause stays.
        if (IsPaused() && !state.pausedBeforeResign)
        {
            SetPaused(false);
            HostApiDidBecomeActive();
        }
        // Focus returns even when a script's pause stays in force.
        HostApiSetFocus(true);
    }
    else if (!m_StartScheduled)
    {
        // Marks the start as pending, so that a second activation before the next pass does not
        // queue StartRadir again; it raises an assertion once the engine is ready.
        m_StartScheduled = true;
        RunLoop::Main().PerformOnNextPass([this] { StartRadir(); });
    }
    state.appInactive = false;
}

void RadirAppController::WillResignActive()
{
    PrintToConsole("-> applicationWillResignActive()\n");
    HostState& state = GetHostState();
    if (state.engineReady)
    {
        HostApiSetFocus(false);
        // Taken before the pause below, as DidBecomeActive uses it to tell a script's pause from
        // this one.
        state.pausedBeforeResign = IsPaused();
        // Behaviours outside 0-1 (read unsigned, so negatives too) keep running in the background.
        if (!state.pausedBeforeResign && unsigned(HostApiGetBackgroundBehavior()) <= 1)
        {
            HostApiWillResignActive();
            // One more frame now delivers "OnApplicationPause" before the player stops.
            Repaint();
            SetPaused(true);
            // The picture of the paused game covers the view while the application is inactive.
            RunLoop::Main().PerformOnNextPass(
                [this]
                {
                    // CreateSnapshotView may give null, in which case the view stays uncovered.
                    m_SnapshotView = CreateSnapshotView();
                    if (m_SnapshotView != nullptr && m_RootView != nullptr)
                        m_RootView->AddSubview(m_SnapshotView.get());
                });
        }
    }
    state.appInactive = true;
}

void RadirAppController::DidEnterBackground()
{
    PrintToConsole("-> applicationDidEnterBackground()\n");
}

void RadirAppController::WillEnterForeground()
{
    PrintToConsole("-> applicationWillEnterForeground()\n");
    // Before the engine is ready there is no surface to check here.
    if (GetHostState().engineReady && m_RadirView != nullptr)
        m_RadirView->RecreateGLESSurfaceIfNeeded();
}

void RadirAppController::DidReceiveMemoryWarning()
{
    PrintToConsole("WARNING -> applicationDidReceiveMemoryWarning()\n");
}

void RadirAppController::WillTerminate()
{
    PrintToConsole("-> applicationWillTerminate()\n");
    // Recorded ahead of the shutdown, while the engine is still up.
    RecordHostMemoryReport();
    HostApiShutdown();
    StopHostMotionSensors();
}

int RadirAppController::TerminationStatus() const
{
    // The exit status tells only whether errors were logged, not how many: one entry and five both
    // give 1.
    return GetErrorLogEntryCount() > 0 ? 1 : 0;
}

// Runs once, from the run loop pass after the first activation. The steps depend on their order:
// graphics come first, the clocks are replaced before anything loads, the requested level is
// applied before the first scene and its services start after it, and the display link is created
// once the scene load has been called.
void RadirAppController::StartRadir()
{
    HostState& state = GetHostState();
    if (state.engineReady)
        HostAssertionFailure("[RadirAppController startRadir:] called after Radir has been initialized");
    HostApiInitEngineGraphics();
    // Skipped when there is no time manager.
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetMonotonicClock(&RunLoopClockSeconds);
    // Done before the first scene is loaded, so that load already follows the run loop's clock.
    MakeLoadsFrameExact();
    HostApiUpdateDisplayList();
    ApplyRequestedLevel();
    HostApiLoadFirstScene();
    StartRequestedLevelServices();
    ShowGameUI();
    CreateDisplayLink();
    HostApiSetFocus(true);
    // On the same clock as launchSeconds, so the difference between them is the time the start
    // took.
    gHostRunStats.firstFrameSeconds = GetMonotonicSeconds();
    // Separates the frames counted up to here from later ones: with 3 now and 303 at the end, 300
    // came after the start.
    gHostRunStats.startupFrames = gHostRunStats.frames;
}

bool RadirAppController::IsPaused() const
{
    return HostApiIsPaused();
}

void RadirAppController::SetPaused(bool paused)
{
    HostApiSetPaused(paused);
}

void RadirAppController::RunQuitHandler()
{
    GetHostState().appInactive = true;
    // Without a handler the process ends here and the call does not return. With one, the handler
    // decides what happens and control comes back to the caller.
    if (!m_QuitHandler)
        std::exit(TerminationStatus());
    m_QuitHandler();
}

void RadirAppController::DidReceiveLocalNotification(const PlatformLocalNotification& notification)
{
    // Observers on the notification center hear of it before the engine does.
    PostAppControllerNotification("kRadirDidReceiveLocalNotification", DescribeLocalNotification(notification));
    HostApiReceivedLocalNotification(notification);
}

void RadirAppController::DidReceiveRemoteNotification(
    const PlatformValue::Ref& payload, const std::function<void(BackgroundFetchResult)>& completion)
{
    PostAppControllerNotification("kRadirDidReceiveRemoteNotification", DescribePayload(payload));
    HostApiReceivedRemoteNotification(payload);
    // The completion is optional and is answered at once with "no data", whatever the payload
    // held.
    if (completion)
        completion(BackgroundFetchResult::kNoData);
}

void RadirAppController::DidRegisterForRemoteNotifications(const std::string& deviceToken)
{
    PostAppControllerNotification(
        "kRadirDidRegisterForRemoteNotificationsWithDeviceToken", {{"deviceToken", deviceToken}});
    HostApiSetRemoteNotificationDeviceToken(deviceToken);
}

void RadirAppController::DidFailToRegisterForRemoteNotifications(const std::string& error)
{
    PostAppControllerNotification("kRadirDidFailToRegisterForRemoteNotificationsWithError", {{"error", error}});
    HostApiSetRemoteNotificationError(error);
}

bool RadirAppController::OpenURL(const char* url, const char* sourceApplication, const char* annotation)
{
    PlatformDictionary details;
    // Null arguments are left out of the details, since a string can't be built from a null
    // pointer. Observers therefore have to check that a key is present.
    if (url != nullptr)
        details["url"] = url;
    if (sourceApplication != nullptr)
        details["sourceApplication"] = sourceApplication;
    if (annotation != nullptr)
        details["annotation"] = annotation;
    PostAppControllerNotification("kRadirOnOpenURL", details);
    return true;
}

void PostAppControllerNotification(const char* name, const PlatformDictionary& userInfo)
{
    // The controller is given as the sender, whichever code calls this.
    PostNotification(name, GetAppController(), userInfo);
}

// Reduces the platform's states to three numbers: 0 not yet asked, 1 authorized, 2 for everything
// else.
int GetCaptureAuthorizationStatus(int kind)
{
    // Unknown kinds are answered before the cast, so only the two valid media types reach the
    // platform call.
    if (kind != kCaptureMediaVideo && kind != kCaptureMediaAudio)
        return 2;
    switch (GetCaptureAuthorization(CaptureMediaType(kind)))
    {
    case kCaptureAuthorizationNotDetermined:
        return 0;
    case kCaptureAuthorizationAuthorized:
        return 1;
    default:
        return 2;
    }
}

void RadirAppController::TouchesEvent(
    const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    // Touches that arrive before the view exists are dropped.
    if (m_RadirView == nullptr)
        return;
    // The system calls the view's handler of the callback's phase; the touch table reads each
    // touch's own phase.
    const int phase = touches.empty() ? kTouchPhaseMoved : touches.front()->phase;
    // The first touch picks the handler for the whole group: an ended touch followed by a moved
    // one goes to TouchesEnded. An empty group, or a phase not named here, goes to TouchesMoved.
    if (phase == kTouchPhaseBegan)
        m_RadirView->TouchesBegan(touches, allTouches);
    else if (phase == kTouchPhaseEnded)
        m_RadirView->TouchesEnded(touches, allTouches);
    else if (phase == kTouchPhaseCancelled)
        m_RadirView->TouchesCancelled(touches, allTouches);
    else
        m_RadirView->TouchesMoved(touches, allTouches);
}
