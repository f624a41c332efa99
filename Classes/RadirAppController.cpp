#include "Classes/RadirAppController.h"

#include "Classes/HostState.h"
#include "Classes/iPhoneSensors.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/TimeManager.h"

#include <cstdlib>

namespace
{
RadirAppController* gAppController = nullptr;
HostRunStats gHostRunStats;

// The engine's clock is the run loop's, so fast-forwarded frames advance game time as real ones.
double RunLoopClockSeconds()
{
    return RunLoop::Main().Now();
}

void InstallHostCallbacks()
{
    HostCallbacks callbacks;
    callbacks.notifyGfxInited = [] { GetAppController()->CallbackGfxInited(); };
    callbacks.notifyPresent = [](const RadirFrameStats& stats) { GetAppController()->CallbackPresent(stats); };
    callbacks.notifyFrameRateChange = [](int rate) { GetAppController()->CallbackFramerateChange(rate); };
    callbacks.selectedRenderingApi = [] { return GetAppController()->RenderingAPI(); };
    callbacks.getEAGLContext = [] { return GetAppController()->GetGLContext(); };
    callbacks.getMetalDevice = [] { return GetAppController()->GetMetalDevice(); };
    callbacks.getMetalBundle = [] { return GetAppController()->HasMetalBundle(); };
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
        if (key != nullptr && key->IsString())
            details[key->text] = value != nullptr ? value->TextValue() : std::string();
    }
    return details;
}

// The texts a local notification carries, by property name.
PlatformDictionary DescribeLocalNotification(const PlatformLocalNotification& notification)
{
    PlatformDictionary details;
    const std::pair<const char*, const std::optional<std::string>*> texts[] = {{"alertBody", &notification.alertBody},
        {"alertAction", &notification.alertAction}, {"alertLaunchImage", &notification.alertLaunchImage},
        {"soundName", &notification.soundName}};
    for (const auto& [name, text] : texts)
    {
        if (*text)
            details[name] = **text;
    }
    return details;
}
} // namespace

RadirAppController::RadirAppController()
{
    gAppController = this;
    gHostRunStats = HostRunStats {};
    gHostRunStats.launchSeconds = GetMonotonicSeconds();
    InstallHostCallbacks();
}

RadirAppController::~RadirAppController()
{
    SetHostCallbacks(HostCallbacks {});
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
    if (options.localNotification)
        HostApiReceivedLocalNotification(*options.localNotification);
    if (options.remoteNotification)
        HostApiReceivedRemoteNotification(options.remoteNotification);
    HostApiInitEngineNoGraphics(GetMainBundlePath().c_str());
    // The context's back buffer stands for the display's surface: the screen's size in pixels.
    const PlatformScreen screen = PlatformMainScreen();
    SetMasterBackBufferSizeGLES(int(screen.width * screen.scale), int(screen.height * screen.scale));
    SelectRenderingAPI();
    RenderingAPI();
    // The window, the views and the display manager come with the view layer; until then the
    // main screen's whole area stands for the view, upright.
    m_MainView = PlatformView {screen.width, screen.height};
    // The host's view takes several fingers until a script switches that off.
    m_MainView.multipleTouchEnabled = true;
    SetMainTouchView(&m_MainView);
    HostApiUpdateScreenSize(int(screen.width * screen.scale), int(screen.height * screen.scale), 1);
    PreStartRadir();
    return true;
}

void RadirAppController::DidBecomeActive()
{
    PrintToConsole("-> applicationDidBecomeActive()\n");
    HostState& state = GetHostState();
    if (state.engineReady)
    {
        // Resume only what the resign paused: a script's own pause stays.
        if (IsPaused() && !state.pausedBeforeResign)
        {
            SetPaused(false);
            HostApiDidBecomeActive();
        }
        HostApiSetFocus(true);
    }
    else if (!m_StartScheduled)
    {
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
        state.pausedBeforeResign = IsPaused();
        // Behaviours outside 0-1 (read unsigned, so negatives too) keep running in the background.
        if (!state.pausedBeforeResign && unsigned(HostApiGetBackgroundBehavior()) <= 1)
        {
            HostApiWillResignActive();
            // One more frame now delivers "OnApplicationPause" before the player stops.
            Repaint();
            SetPaused(true);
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
}

void RadirAppController::DidReceiveMemoryWarning()
{
    PrintToConsole("WARNING -> applicationDidReceiveMemoryWarning()\n");
}

void RadirAppController::WillTerminate()
{
    PrintToConsole("-> applicationWillTerminate()\n");
    HostApiShutdown();
    StopHostMotionSensors();
}

void RadirAppController::StartRadir()
{
    HostState& state = GetHostState();
    if (state.engineReady)
        HostAssertionFailure("[RadirAppController startRadir:] called after Radir has been initialized");
    HostApiInitEngineGraphics();
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetMonotonicClock(&RunLoopClockSeconds);
    HostApiUpdateDisplayList();
    HostApiLoadFirstScene();
    ShowGameUI();
    CreateDisplayLink();
    HostApiSetFocus(true);
    gHostRunStats.firstFrameSeconds = GetMonotonicSeconds();
}

void RadirAppController::ShowGameUI()
{
    HostState& state = GetHostState();
    state.engineReady = true;
    state.presentSuppressed = true;
    if (!IsPaused())
        RunHostFrame();
    state.presentSuppressed = false;
    Repaint();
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
    if (!m_QuitHandler)
        std::exit(0);
    m_QuitHandler();
}

void RadirAppController::DidReceiveLocalNotification(const PlatformLocalNotification& notification)
{
    PostAppControllerNotification("kRadirDidReceiveLocalNotification", DescribeLocalNotification(notification));
    HostApiReceivedLocalNotification(notification);
}

void RadirAppController::DidReceiveRemoteNotification(
    const PlatformValue::Ref& payload, const std::function<void(BackgroundFetchResult)>& completion)
{
    PostAppControllerNotification("kRadirDidReceiveRemoteNotification", DescribePayload(payload));
    HostApiReceivedRemoteNotification(payload);
    if (completion)
        completion(BackgroundFetchResult::kNoData);
}

void RadirAppController::DidRegisterForRemoteNotifications(const std::string& deviceToken)
{
    PostAppControllerNotification("kRadirDidRegisterForRemoteNotificationsWithDeviceToken", {{"deviceToken", deviceToken}});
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
    PostNotification(name, GetAppController(), userInfo);
}

int GetCaptureAuthorizationStatus(int kind)
{
    return kind == 1 || kind == 2 ? 1 : 2;
}

void RadirAppController::TouchesEvent(
    const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    const int phase = touches.empty() ? kTouchPhaseMoved : touches.front()->phase;
    if (phase == kTouchPhaseBegan)
        HostApiTouchesBegan(touches, allTouches);
    else if (phase == kTouchPhaseEnded)
        HostApiTouchesEnded(touches, allTouches);
    else if (phase == kTouchPhaseCancelled)
        HostApiTouchesCancelled(touches, allTouches);
    else
        HostApiTouchesMoved(touches, allTouches);
}
