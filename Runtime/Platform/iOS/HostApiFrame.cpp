/*
 * Carries the host layer's calls into the engine and holds no state of its own; what it changes
 * lives in the input manager, the graphics device, the preferences and the pending host events. In
 * a frame, input is processed first, the start call hands over the surfaces, the run call drives
 * the player loop and the end call commits Metal work and saves changed preferences. The surface
 * and frame calls split into a Metal path and a GL path. Life-cycle, display and ad notices are
 * recorded as pending events.
 */
#include "Runtime/Platform/iOS/HostApi.h"

#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingInvocation.h"

#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Platform/iOS/RadirFrameStats.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/ApplicationPause.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/RenderLoops/GraphicsBindingCalls.h"

#include <algorithm>
#include <vector>

void HostApiDeliverDeferredKeyboard()
{
    DeliverDeferredKeyboard();
}

void HostApiProcessInput()
{
    // Any state other than running skips both steps, so neither motion values nor input advance
    // while the player is paused.
    if (CurrentPauseState() != kPlayerRunning)
        return;
    PushMotionValues();
    ProcessInputFrame();
}

// The four touch callbacks end in the same call, which is not told which of them ran, so a touch's
// phase has to come from the touch objects themselves.
void HostApiTouchesBegan(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

void HostApiTouchesMoved(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

void HostApiTouchesEnded(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

void HostApiTouchesCancelled(
    const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    ProcessTouchEvent(touches, allTouches);
}

void HostApiSetViewTouchProcessing(const PlatformView* view, int mode)
{
    SetViewTouchProcessing(view, mode);
}

void HostApiDropViewTouchProcessing(const PlatformView* view)
{
    DropViewTouchProcessing(view);
}

void HostApiSetJoystickAxis(int joystick, int axis, float value)
{
    // Before the input manager exists the value is dropped, not queued; HostApiSetKeyState does
    // the same.
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxis(joystick, axis, value);
}

void HostApiSetKeyState(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(keyCode, pressed);
}

int HostApiGetKeyCodeForName(const char* name)
{
    return name != nullptr ? KeyNameToCode(name) : 0;
}

void HostApiStartFrame(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    GfxDevice* real = GetRealGfxDeviceNoCheck();
    // A missing device also takes the GL path below, since only a device that reports Metal
    // returns early.
    if (real != nullptr && real->GetRenderer() == kGfxRendererMetal)
    {
        MetalFrameStart(colorSurface, depthSurface);
        return;
    }
    // Without surfaces of its own the host renders into the context's back buffer, which the
    // device already targets.
    SetDefaultTargetGLES(colorSurface, depthSurface);
}

void HostApiMainSurfaceRecreated(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    // Without a colour surface there is no size to take, so the rendering size and the targets
    // stay as they were.
    if (colorSurface == nullptr)
        return;
    SetRenderingSize(colorSurface->width, colorSurface->height);
    if (HostApiRendersWithMetal())
    {
        // The back-buffer pair is replaced only when both surfaces exist, while the render target
        // is set even with a null depth surface.
        if (depthSurface != nullptr)
            MetalSetBackBufferSurfaces(colorSurface, depthSurface);
        HostApiSetRenderTarget(colorSurface, depthSurface);
        return;
    }
    SetDefaultTargetGLES(colorSurface, depthSurface);
}

void HostApiRunFrame()
{
    RunPlayerLoopOrQuit(0);
}

void RunPlayerLoopOrQuit(int mode)
{
    PlayerLoop(false, mode == 0, nullptr);
    // Quit is checked after the loop, so a request made during this frame takes effect at once.
    // The engine is shut down before the host's quit handler runs, so that handler must not count
    // on a live engine.
    const InputManager* input = GetInputManagerPtr();
    if (input != nullptr && input->IsQuitRequested())
    {
        HostApiShutdown();
        CallQuitHandler();
    }
}

void HostApiEndFrame()
{
    // Only a Metal frame has a command buffer to commit. Preferences a frame changed are written
    // now rather than at the next pause, so that a crash cannot lose them.
    GfxDevice* real = GetRealGfxDeviceNoCheck();
    if (real != nullptr && real->GetRenderer() == kGfxRendererMetal)
    {
        // MetalFrameEnd is called for each Metal frame, but it may return no command buffer, and
        // then there is nothing to commit.
        if (const mtl::CommandBufferRef commands = MetalFrameEnd())
            commands->commit();
    }
    // The check spares frames that changed nothing the cost of a write.
    if (PlayerPrefs::HasUnsyncedChanges())
        PlayerPrefs::Sync();
}

void HostApiInvalidateDeviceState()
{
    if (HasGfxDevice())
        InvalidateGraphicsState();
}

void HostApiReportFrameStats()
{
    const GfxDevice* device = GetGfxDevice();
    // Without a device the host still gets its notification, with a value-initialised report.
    NotifyPresent(device != nullptr ? MakeFrameReport(device->GetFrameStats()) : RadirFrameStats {});
}

void HostApiSetPaused(bool paused)
{
    ChangePauseState(paused ? kPlayerPaused : kPlayerRunning, true);
    // Runs on pause and on resume, without checking for changes. The pause case matters most,
    // because iOS can end a suspended application without further notice.
    PlayerPrefs::Sync();
}

bool HostApiIsPaused()
{
    // This is not the exact opposite of the test in HostApiProcessInput, which skips input in
    // every state but running.
    return CurrentPauseState() == kPlayerPaused;
}

void HostApiSetFocus(bool focused)
{
    NotifyApplicationFocus(focused);
}

void HostApiWillResignActive()
{
    SetHostEventPending(kHostEventWillResignActive);
}

void HostApiDidBecomeActive()
{
    SetHostEventPending(kHostEventDidBecomeActive);
}

// Translates device types to host API codes in their given order and skips unknown types. The
// array must have room for at least one code, because the fallback is written even when the
// capacity is 0.
int RenderingApisFromDeviceTypes(const int32_t* deviceTypes, int count, int capacity, int* out)
{
    int written = 0;
    // The capacity limits the entries examined, not the codes written, so a skipped type uses up a
    // place. With capacity 2 and the list unknown, Metal, OpenGLES3, only Metal is returned.
    const int walked = count < capacity ? count : capacity;
    for (int i = 0; i < walked; ++i)
    {
        switch (deviceTypes[i])
        {
        case kGfxDeviceTypeMetal:
            out[written++] = apiMetal;
            break;
        case kGfxDeviceTypeOpenGLES3:
            out[written++] = apiOpenGLES3;
            break;
        case kGfxDeviceTypeOpenGLES2:
            out[written++] = apiOpenGLES2;
            break;
        default:
            break;
        }
    }
    // The host always receives at least one API to try, whether the list was empty or held only
    // unknown types.
    if (written == 0)
        out[written++] = apiOpenGLES2;
    return written;
}

int HostApiGetRenderingApis(int capacity, int* apis)
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    // The null list is never read, because a count of 0 skips the loop and leads straight to the
    // OpenGLES2 fallback.
    if (settings == nullptr)
        return RenderingApisFromDeviceTypes(nullptr, 0, capacity, apis);
    return RenderingApisFromDeviceTypes(
        settings->m_GraphicsAPIs.data(), int(settings->m_GraphicsAPIs.size()), capacity, apis);
}

int HostApiGetRenderingApi()
{
    return RadirSelectedRenderingAPI();
}

int HostApiGetTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    // For example, -1 and 0 give 30, 45 stays 45 and 120 gives 60.
    if (rate <= 0)
        return 30;
    return rate > 60 ? 60 : rate;
}

bool HostApiIsMainDisplay(int displayIndex)
{
    return displayIndex == 0;
}

void HostApiUpdateDisplayList()
{
    // Set before the early return below, so the event is raised even when the script list cannot
    // be rebuilt.
    SetHostEventPending(kHostEventDisplayListChanged);
    // A script library without the class has no display list to rebuild.
    const ScriptingMethodPtr method = GetCoreScriptingClasses().recreateDisplayList;
    const ScriptingClassPtr intPtr = FindScriptingClass("mscorlib.dll", "System", "IntPtr");
    if (method == nullptr || intPtr == nullptr)
        return;
    // The first call, with no buffer, only asks for the number of screens, and the second fills
    // the array. A negative count is treated as 0.
    std::vector<void*> screens(size_t(std::max(GetDisplayScreens(nullptr, 0), 0)));
    const int filled = GetDisplayScreens(screens.data(), int(screens.size()));
    // Keeps only the entries really filled: with room for 3 and 2 filled, 2 remain. A result
    // larger than the array cannot grow it, so no made-up null screens reach the script.
    screens.resize(std::min(screens.size(), size_t(std::max(filled, 0))));
    // The elements are pointer-sized to match IntPtr, and with no screens the script method still
    // runs and receives an empty array.
    ScriptingArrayPtr handles = ScriptingArrayNew(intPtr, int(sizeof(void*)), uint32_t(screens.size()));
    for (size_t i = 0; i < screens.size(); ++i)
        ScriptingArraySetRef(handles, uint32_t(i), screens[i]);
    ScriptingInvocation invocation(method);
    invocation.arguments.AddArray(handles);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

bool HostApiIsScreenshotPending()
{
    return IsScreenshotRequested();
}

// This and the four ad calls below only mark an event as pending, so the host's ad callback does
// not invoke the script handlers directly.
void HostApiBannerWasClicked()
{
    SetHostEventPending(kHostEventBannerClicked);
}

void HostApiBannerWasLoaded()
{
    SetHostEventPending(kHostEventBannerLoaded);
}

void HostApiBannerFailedToLoad()
{
    SetHostEventPending(kHostEventBannerFailedToLoad);
}

void HostApiInterstitialWasLoaded()
{
    SetHostEventPending(kHostEventInterstitialLoaded);
}

void HostApiInterstitialWasViewed()
{
    SetHostEventPending(kHostEventInterstitialViewed);
}
