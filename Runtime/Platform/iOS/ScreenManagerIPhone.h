#pragma once

#include "Runtime/Texturing/ScreenManager.h"

// The screen as this platform has it: the size is whatever the view reports, orientation is
// carried out by the host's view controllers, so the manager records requests for the host and
// answers from what the host reports. The state is one process-wide record, so that the host's
// plain functions reach it without the object. Main thread.
struct IPhoneScreenState
{
    int screenWidth, screenHeight;       // the view's size in pixels as last reported
    int renderingWidth, renderingHeight; // what the engine renders at and reports
    int requestedWidth, requestedHeight; // a script's request; 0 or less: none
    int currentOrientation;              // in effect (1-4)
    int requestedOrientation;            // 1-4, or 5 for autorotation
};

// The engine's screen manager on this platform. The host's plain functions reach the same state
// through the static functions, without the object.
class ScreenManagerIPhone : public ScreenManager
{
public:
    // The screen manager interface, answered from the host's state.
    void RequestResolution(int width, int height, int fullscreen, int refreshRate) override;
    bool SetResolutionNow(int, int, bool, int) override { return true; }
    ScreenResolution GetCurrentResolutionFromSize(int width, int height) const override { return {width, height, 60}; }
    int GetSleepTimeout() const override { return IdleSleepTimeout(); }
    void SetSleepTimeout(int timeout) override { SetIdleSleepTimeout(timeout); }
    int GetWidth() const override { return RenderingWidth(); }
    int GetHeight() const override { return RenderingHeight(); }
    float GetDPI() const override { return HostDPI(); }
    void RequestOrientation(int orientation) override;
    int GetScreenOrientation() const override { return GetCurrentOrientation(); }
    void SetScreenOrientation(int orientation) override { RefuseScreenOrientation(orientation); }
    void EnableOrientations(int bits, bool enable) override;

    static IPhoneScreenState& State();

    // Records a script's resolution, turned to fit the orientation in force.
    static void RequestHostResolution(int width, int height, bool fullScreen, int refreshRate);
    static int RenderingWidth() { return State().renderingWidth; }
    static int RenderingHeight() { return State().renderingHeight; }
    static int GetRefreshRate() { return 60; }
    // -1 when the idle timer is off, else 15.
    static int IdleSleepTimeout();
    static void SetIdleSleepTimeout(int timeout);
    static float HostDPI();
    static void RequestHostOrientation(int orientation);
    static int GetCurrentOrientation() { return State().currentOrientation; }
    // Orientation is the view controllers' to carry out: prints a line and changes nothing.
    static void RefuseScreenOrientation(int orientation);
    // Bit orientation - 1 of the enabled-orientation mask (orientations 1-4).
    static void SetOrientationEnabled(int orientation, bool enabled);
    static void SetEnabledOrientationMask(int mask);
    static int GetEnabledOrientationMask();

    // `currentOrientation` when autorotating, else the request.
    static int OrientationInForce();
    // Swaps a requested resolution whose shape disagrees with the orientation.
    static void FitRequestedResolutionToOrientation(int orientation);
    // Back to the state at load (tests).
    static void ResetState();
};

// Host functions over the state.
// The view's size and orientation -> the orientation in effect (0 when the view reported none).
int HostApiUpdateScreenSize(int width, int height, int orientation);
void HostApiGetRenderingSize(int& width, int& height);
void SetRenderingSize(int width, int height);
// Installs the process's ScreenManagerIPhone as the screen manager and fills the player loop's
// screen queries from it; at start-up.
void InstallScreenManagerServices();
