#pragma once

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DisplayLink.h"

#include <cstdint>
#include <functional>
#include <memory>

struct PlatformGLContext;
struct RadirFrameStats;
class RadirView;
class RadirViewControllerBase;
class RenderPluginDelegate;
class View;
class ViewController;
class Window;

// The application delegate: starts the engine in two phases (without graphics at launch, with
// graphics on the first activation), chooses the rendering API, drives one engine frame per
// display-link tick and turns life-cycle callbacks into pause, focus and pause-message events.
// Every callback prints its "-> ...()" line. Main thread only; one instance per process.
class RadirAppController : public ApplicationDelegate
{
public:
    RadirAppController();
    ~RadirAppController() override;

    bool WillFinishLaunching() override;
    bool DidFinishLaunching(const LaunchOptions& options) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void DidReceiveMemoryWarning() override;
    void WillTerminate() override;
    // 1 when an error, assert or exception was logged during the run, 0 otherwise.
    int TerminationStatus() const override;

    // Each posts its notification first, then hands over to the engine.
    void DidReceiveLocalNotification(const PlatformLocalNotification& notification) override;
    void DidReceiveRemoteNotification(
        const PlatformValue::Ref& payload, const std::function<void(BackgroundFetchResult)>& completion) override;
    void DidRegisterForRemoteNotifications(const std::string& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(const std::string& error) override;
    // Posts "kRadirOnOpenURL" with the keys "url", "sourceApplication" and "annotation" of the
    // arguments given; answers true.
    bool OpenURL(const char* url, const char* sourceApplication, const char* annotation) override;
    // Touches of the main view go to the engine's touch table.
    void TouchesEvent(
        const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches) override;
    const PlatformView* MainView() const override;

    // Portrait, upside down and both landscapes; the root view controller narrows this.
    int SupportedInterfaceOrientationsForWindow() const { return 30; }

    // The engine's graphics start, the first scene and the display link; scheduled by the first
    // activation.
    void StartRadir();
    // The splash and loading indicator leave, the game's view takes the window, and the first
    // frames run: one drawn but not shown, then one shown.
    void ShowGameUI();

    // View handling: the window, the engine's view, the root view controllers and orientation
    // requests in both directions.
    RadirView* GetRadirView() const { return m_RadirView.get(); }
    View* RootView() const { return m_RootView; }
    ViewController* RootViewController() const { return m_RootController; }
    Window* GetWindow() const { return m_Window.get(); }
    int InterfaceOrientation() const { return m_CurOrientation; }
    View* SnapshotView() const { return m_SnapshotView.get(); }
    // The window with the main screen's bounds and the engine's view; at launch.
    void CreateWindowAndView();
    virtual std::unique_ptr<RadirView> CreateRadirView();
    ViewController* CreateAutorotatingRadirViewController();
    // 1-4: the controller locked to that orientation; anything else reports and answers null.
    ViewController* CreateRadirViewControllerForOrientation(int orientation);
    ViewController* CreateRootViewControllerForOrientation(int orientation);
    ViewController* CreateRootViewController();
    ViewController* TopMostController() const;
    void WillStartWithViewController(ViewController* controller);
    void WillTransitionToViewController(ViewController* toController, ViewController* fromController);
    void TransitionToViewController(ViewController* controller);
    void InterfaceWillChangeOrientationTo(int orientation);
    void InterfaceDidChangeOrientationFrom(int orientation);
    void UpdateAppOrientation(int orientation);
    std::unique_ptr<View> CreateSnapshotView();
    void CreateUI();
    void OrientInterface(int orientation);
    void OrientRadir(int orientation) { OrientInterface(orientation); }
    void CheckOrientationRequest();

    // Render plug-ins; the delegate is not owned and set by ShouldAttachRenderDelegate.
    RenderPluginDelegate* RenderDelegate() const { return m_RenderDelegate; }
    void SetRenderDelegate(RenderPluginDelegate* renderDelegate) { m_RenderDelegate = renderDelegate; }

    // Hooks for subclasses.
    virtual void ShouldAttachRenderDelegate() { }
    virtual void PreStartRadir() { }

    bool IsPaused() const;
    void SetPaused(bool paused);
    // Called after the engine shut down on a script's quit; without one the process exits 0.
    void SetQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }
    void RunQuitHandler();

    // Rendering (the frame loop).
    void SelectRenderingAPI();
    int RenderingAPI() const;
    PlatformGLContext* GetGLContext() const { return m_GLContext; }
    void* GetMetalDevice() const { return m_MetalDevice; }
    bool HasMetalBundle() const { return m_MetalBundleLoaded; }
    void CreateDisplayLink();
    DisplayLink* GetDisplayLink() { return m_DisplayLink.get(); }
    void RepaintDisplayLink();
    void Repaint();
    // False when the main display's OpenGL ES surface could not be built.
    bool CallbackGfxInited();
    void CallbackPresent(const RadirFrameStats& stats);
    void CallbackFramerateChange(int rate);
    // Whether a frame lets pending input in before the next tick (interval 1, several processors).
    bool HasFrameInputPass() const { return m_FrameInputPass; }

private:
    static void ForgetRenderingAPI();
    std::unique_ptr<DisplayLink> m_DisplayLink;
    std::unique_ptr<Window> m_Window;
    std::unique_ptr<RadirView> m_RadirView;
    View* m_RootView = nullptr;
    ViewController* m_RootController = nullptr;
    std::unique_ptr<RadirViewControllerBase> m_ViewControllerForOrientation[5];
    std::unique_ptr<View> m_SnapshotView;
    RenderPluginDelegate* m_RenderDelegate = nullptr;
    int64_t m_CurOrientation = 0;
    std::function<void()> m_QuitHandler;
    PlatformGLContext* m_GLContext = nullptr;
    void* m_MetalDevice = nullptr;
    bool m_MetalBundleLoaded = false;
    bool m_StartScheduled = false;
    bool m_FrameInputPass = false;
};

RadirAppController* GetAppController();
// The delegate's root view controller and engine view; null without a delegate.
ViewController* GetRootViewController();
RadirView* GetAppRadirView();
// The engine view's content orientation; 0 without one.
int GetAppContentOrientation();

// Posts the name on the default notification center with the delegate as object.
void PostAppControllerNotification(const char* name, const PlatformDictionary& userInfo);
// Capture kind 1 camera or 2 microphone -> 0 not determined, 1 authorised, 2 denied or
// restricted, from the media stand-in's answer (authorised unless a test says otherwise).
int GetCaptureAuthorizationStatus(int kind);

// One engine frame: input, the frame's start, the player loop, the end of the frame.
void RunHostFrame();
// Called as each host frame starts, its screenshot request queued and nothing drawn yet: a test
// that rebuilds the surface between frames. Null for none.
using HostFrameObserver = void (*)();
void SetHostFrameObserver(HostFrameObserver observer);

// The display link's frame interval at creation: 60 / the target frame rate (30 when not
// positive, at most 60), truncated; and after a change of the target frame rate.
int DisplayLinkIntervalForRate(int targetFrameRate);
int DisplayLinkIntervalOnChange(int rate);

// What the rendering-API choice made and keeps for the process.
struct RenderingApiObjects
{
    PlatformGLContext* glContext = nullptr;
    void* metalDevice = nullptr;
    bool metalBundleLoaded = false;
};
// The first code of the list that can be created (Metal only from 8.0, OpenGL ES 3 only from
// 7.0, by the system-version flags); 0 when none.
int ChooseRenderingApi(const int* apis, int count, RenderingApiObjects& objects);

// Run figures for the program's closing line.
struct HostRunStats
{
    double launchSeconds = 0.0; // when the delegate was made
    double firstFrameSeconds = 0.0; // when the first display-link frame could run
    int frames = 0; // engine frames run by the host
    int startupFrames = 0; // of those, the frames of the first showing, before the display link
    int presentedFrames = 0; // presents that reached the screen
};
HostRunStats& GetHostRunStats();
