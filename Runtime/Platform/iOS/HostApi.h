#pragma once

#include "Platform/AppKit/Touch.h"
#include "Runtime/CoreServices/Logging/Console.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct RenderSurfaceBase;

// The plain functions through which the host layer (application delegate, views, sensors, ads)
// drives the engine. The host never touches engine objects except through these. Main thread
// only. Calls that need the graphics device answer as with no device until one exists.

// Start-up and shut-down, in the host's order. The two init calls end the process with status
// 1, after printing "   <reason>\n", when the engine cannot start.
void HostApiStartRuntime(int argumentCount, const char* const* arguments);
void HostApiInitEngineNoGraphics(const char* bundlePath);
void HostApiInitEngineGraphics();
void HostApiLoadFirstScene();
void HostApiShutdown();

// The frame, called by the host's frame in this order.
void HostApiDeliverDeferredKeyboard();
void HostApiProcessInput();
void HostApiStartFrame(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface);
// The main display's surfaces were rebuilt: the rendering size follows the colour surface and
// the pair becomes the GL device's default target.
void HostApiMainSurfaceRecreated(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface);
void HostApiRunFrame();
// PlayerLoop (rendering when mode is 0); after a frame that requested quit, HostApiShutdown and
// the host's quit handler.
void RunPlayerLoopOrQuit(int mode);
void HostApiEndFrame();
void HostApiReportFrameStats();
// After foreign code drew with the engine's context: the device forgets its cached state and
// keeps its world, view and projection matrices.
void HostApiInvalidateDeviceState();

// Input: the view's touch callbacks, views whose touches are dropped (mode 0) or located in the
// main view (mode 1), joystick axes and keys.
void HostApiTouchesBegan(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
void HostApiTouchesMoved(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
void HostApiTouchesEnded(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
void HostApiTouchesCancelled(
    const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
void HostApiSetViewTouchProcessing(const PlatformView* view, int mode);
void HostApiDropViewTouchProcessing(const PlatformView* view);
void HostApiSetJoystickAxis(int joystick, int axis, float value);
void HostApiSetKeyState(int keyCode, bool pressed);
// 0 for an empty or unknown name.
int HostApiGetKeyCodeForName(const char* name);

// Life cycle.
void HostApiSetPaused(bool paused);
bool HostApiIsPaused();
void HostApiSetFocus(bool focused);
void HostApiWillResignActive();
void HostApiDidBecomeActive();

// Rendering set-up.
// The build settings' graphics-API list as host API codes: at most `capacity`, never none.
int HostApiGetRenderingApis(int capacity, int* apis);
int HostApiGetRenderingApi();
// The target frame rate; 30 when not positive, at most 60.
int HostApiGetTargetFrameRate();
bool HostApiIsMainDisplay(int displayIndex);
void HostApiUpdateDisplayList();
bool HostApiIsScreenshotPending();

// Orientation as the player settings ask for it (codes 1-4, 5 autorotation, 0 none yet).
bool HostApiIsOrientationEnabled(int orientation);
int HostApiGetRequestedOrientation();
bool HostApiIsAutorotating();
// The enabled-orientation mask (bit orientation - 1) and the requested orientation that the
// player settings' allowed and default orientations give.
int OrientationMaskFromSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft);
int RequestedOrientationFromDefault(int defaultScreenOrientation);

// Player settings the host reads.
int HostApiGetBackgroundBehavior();

// Host events for scripts: each sets its flag for the next frame.
void HostApiBannerWasClicked();
void HostApiBannerWasLoaded();
void HostApiBannerFailedToLoad();
void HostApiInterstitialWasLoaded();
void HostApiInterstitialWasViewed();

// Device and system queries. Texts are kept by the callee for the process.
// "<system name> <system version>".
const char* HostApiGetOSDescription();
// The machine's architecture name; "UNKNOWN" when the system gives none.
const char* HostApiGetCPUName();
// The engine's number of the preferred language; 42 when there is none.
int HostApiGetSystemLanguage();
// The 16-byte MD5 digest of the buffer; returns 1.
int HostApiMD5(const void* data, size_t length, uint8_t digest[16]);
// The advertising identifier (null when unavailable) and whether tracking is enabled.
void HostApiGetAdvertisingInfo(const char** identifier, bool* trackingEnabled);
// Null when the application has no launch storyboard.
const char* HostApiGetLaunchStoryboardName();

// Installs the console handler the host uses when standard output cannot be positioned.
void HostApiSetLogHandler(ConsoleHandler handler);
// Hands the UTF-8 URL to the system to open; false when it is not a URL.
bool HostApiOpenURL(const char* url);
// 1; the engine's class-initialiser pass receives it.
int HostApiAlwaysTrue();
