/*
 * Keeps the screen's size and orientation as agreed between scripts and the host. Scripts'
 * requests come in through the ScreenManagerIPhone overrides and are recorded in one process-wide
 * state; the host reads them and reports the real view through HostApiUpdateScreenSize. That
 * report settles the orientation in effect and the size the engine renders at, and refreshes the
 * cameras when the size changes. Every recorded resolution is turned to match the orientation in
 * force. InstallScreenManagerServices makes the manager current and gives the player loop its
 * screen queries.
 */
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Platform/iOS/ApplicationFolders.h"
#include "Runtime/Platform/iOS/DeviceInfo.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Player/PlayerLoopServices.h"

namespace
{
// Starts all zero, so until a request is made the orientation in force is 0, which is neither
// portrait nor landscape and turns no resolution.
IPhoneScreenState gIPhoneScreenState = {};
int gEnabledOrientationMask = 0;

bool IsPortrait(int orientation)
{
    return orientation == 1 || orientation == 2;
}

bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

float ScreenWidthForLoop()
{
    return float(GetScreenManager().GetWidth());
}

float ScreenHeightForLoop()
{
    return float(GetScreenManager().GetHeight());
}

bool ApplyPendingScreenRequest()
{
    return GetScreenManager().ApplyPendingRequest();
}
} // namespace

void ScreenManagerIPhone::RequestResolution(int width, int height, int fullscreen, int refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, refreshRate);
    RequestHostResolution(width, height, fullscreen == 1, refreshRate);
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ScreenManager::RequestOrientation(orientation);
    RequestHostOrientation(orientation);
}

// Only orientations whose bit is set in `bits` change; the others keep their state. With bits 5
// (binary 101), orientations 1 and 3 are switched and 2 and 4 are left alone.
void ScreenManagerIPhone::EnableOrientations(int bits, bool enable)
{
    ScreenManager::EnableOrientations(bits, enable);
    for (int orientation = 1; orientation <= 4; ++orientation)
        if (bits & (1 << (orientation - 1)))
            SetOrientationEnabled(orientation, enable);
    // The root controller is asked again which orientations it takes, so a newly barred one is left.
    AttemptRotationToDeviceOrientation();
}

IPhoneScreenState& ScreenManagerIPhone::State()
{
    return gIPhoneScreenState;
}

void ScreenManagerIPhone::ResetState()
{
    gIPhoneScreenState = IPhoneScreenState {};
    gEnabledOrientationMask = 0;
}

int ScreenManagerIPhone::OrientationInForce()
{
    const IPhoneScreenState& state = State();
    return state.requestedOrientation == 5 ? state.currentOrientation : state.requestedOrientation;
}

// Swaps the two sides only when the shape contradicts the orientation: a request of 960x640
// becomes 640x960 under orientation 1 and stays as it is under 3. A square request, or an
// orientation outside 1-4, changes nothing.
void ScreenManagerIPhone::FitRequestedResolutionToOrientation(int orientation)
{
    IPhoneScreenState& state = State();
    // Without a complete request there is no shape to compare.
    if (state.requestedWidth <= 0 || state.requestedHeight <= 0)
        return;
    const bool wide = state.requestedHeight < state.requestedWidth;
    const bool tall = state.requestedWidth < state.requestedHeight;
    if ((IsPortrait(orientation) && wide) || (IsLandscape(orientation) && tall))
    {
        const int width = state.requestedWidth;
        state.requestedWidth = state.requestedHeight;
        state.requestedHeight = width;
    }
}

void ScreenManagerIPhone::RequestHostResolution(int width, int height, bool /*fullScreen*/, int /*refreshRate*/)
{
    // The request must be stored before the fit, which works on the stored values in place.
    State().requestedWidth = width;
    State().requestedHeight = height;
    FitRequestedResolutionToOrientation(OrientationInForce());
}

int ScreenManagerIPhone::IdleSleepTimeout()
{
    return IsIdleTimerEnabled() ? 15 : -1;
}

// Only on or off survives: a timeout of 30 turns the idle timer on and reads back as 15, while -1
// turns it off and reads back as -1.
void ScreenManagerIPhone::SetIdleSleepTimeout(int timeout)
{
    SetIdleTimerEnabled(timeout != -1);
}

float ScreenManagerIPhone::HostDPI()
{
    return GetScreenDPI();
}

void ScreenManagerIPhone::RequestHostOrientation(int orientation)
{
    State().requestedOrientation = orientation;
    // A resolution requested earlier is turned as well, so the order of resolution and orientation
    // requests doesn't matter to its shape.
    FitRequestedResolutionToOrientation(OrientationInForce());
}

void ScreenManagerIPhone::RefuseScreenOrientation(int /*orientation*/)
{
    PrintToConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void ScreenManagerIPhone::SetOrientationEnabled(int orientation, bool enabled)
{
    // Keeps the shift below within bits 0-3; orientation 0 would otherwise shift by -1, which is
    // undefined.
    if (orientation < 1 || orientation > 4)
        return;
    const int bit = 1 << (orientation - 1);
    gEnabledOrientationMask = enabled ? (gEnabledOrientationMask | bit) : (gEnabledOrientationMask & ~bit);
}

void ScreenManagerIPhone::SetEnabledOrientationMask(int mask)
{
    gEnabledOrientationMask = mask;
}

int ScreenManagerIPhone::GetEnabledOrientationMask()
{
    return gEnabledOrientationMask;
}

// Takes the view's report, corrects an orientation that disagrees with the view's shape, then
// derives the rendering size.
int HostApiUpdateScreenSize(int width, int height, int orientation)
{
    IPhoneScreenState& state = ScreenManagerIPhone::State();
    state.screenWidth = width;
    state.screenHeight = height;
    state.currentOrientation = orientation;
    // With no orientation reported, only the view size and the 0 are recorded; the request and the
    // rendering size stay as they were.
    if (orientation == 0)
        return 0;
    // The view's shape outranks the reported orientation. A 1136x640 view reported as 1 counts as
    // 3, and as 2 counts as 4; a 640x1136 view reported as 3 counts as 2, and as 4 counts as 1. A
    // square view keeps the reported value.
    int inEffect = orientation;
    if (height < width && IsPortrait(orientation))
        inEffect = orientation == 1 ? 3 : 4;
    else if (width < height && IsLandscape(orientation))
        inEffect = orientation == 3 ? 2 : 1;
    state.currentOrientation = inEffect;
    ScreenManagerIPhone::FitRequestedResolutionToOrientation(inEffect);
    // A fixed request follows what is in effect, while 5 has to stay or autorotation would end
    // with the first report.
    if (state.requestedOrientation != 5)
        state.requestedOrientation = inEffect;
    // The old size is kept to tell below whether the cameras need new aspects.
    const int renderingWidth = state.renderingWidth;
    const int renderingHeight = state.renderingHeight;
    state.renderingWidth = state.requestedWidth > 0 ? state.requestedWidth : width;
    state.renderingHeight = state.requestedHeight > 0 ? state.requestedHeight : height;
    // A turned screen (a game locked to landscape on a portrait device): cameras sized by the
    // screen take its new shape.
    if ((state.renderingWidth != renderingWidth || state.renderingHeight != renderingHeight)
        && GetRenderManagerPtr() != nullptr)
        GetRenderManagerPtr()->UpdateCameraAspects();
    return inEffect;
}

// A request wins at once, even before the next view report copies it into the rendering size. Each
// side falls back on its own.
void HostApiGetRenderingSize(int& width, int& height)
{
    const IPhoneScreenState& state = ScreenManagerIPhone::State();
    width = state.requestedWidth > 0 ? state.requestedWidth : state.renderingWidth;
    height = state.requestedHeight > 0 ? state.requestedHeight : state.renderingHeight;
}

void SetRenderingSize(int width, int height)
{
    // Cameras hear of the new window size once the render manager exists.
    ScreenManagerIPhone::State().renderingWidth = width;
    ScreenManagerIPhone::State().renderingHeight = height;
}

bool HostApiIsOrientationEnabled(int orientation)
{
    if (orientation < 1 || orientation > 4)
        return false;
    return (ScreenManagerIPhone::GetEnabledOrientationMask() & (1 << (orientation - 1))) != 0;
}

int HostApiGetRequestedOrientation()
{
    return ScreenManagerIPhone::OrientationInForce();
}

bool HostApiIsAutorotating()
{
    return ScreenManagerIPhone::State().requestedOrientation == 5;
}

void InstallScreenManagerServices()
{
    // Starts from the services already set, so that storing the struct back keeps the fields other
    // installers filled.
    PlayerLoopServices services = GetPlayerLoopServices();
    // A function-level static keeps the registered pointer valid after the return, and repeated
    // calls register the same object.
    static ScreenManagerIPhone s_ScreenManager;
    SetScreenManager(&s_ScreenManager);
    services.screenWidth = &ScreenWidthForLoop;
    services.screenHeight = &ScreenHeightForLoop;
    services.applyPendingResolutionChange = &ApplyPendingScreenRequest;
    SetPlayerLoopServices(services);
}
