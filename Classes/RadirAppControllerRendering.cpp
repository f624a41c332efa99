/*
 * Picks the rendering API, brings up the main display for it and runs engine frames from the
 * display link. The choice sits in one file-wide variable that CallbackGfxInited branches on, so
 * SelectRenderingAPI has to come first. A tick goes through RepaintDisplayLink and Repaint to
 * RunHostFrame, which takes input, prepares the displays, runs the player loop and closes the
 * frame in that order. CallbackPresent counts what reached the screen, apart from the frames that
 * were run.
 */
#include "Classes/DisplayManager.h"
#include "Classes/GlesHelper.h"
#include "Classes/HostMemoryReport.h"
#include "Classes/HostScreenshots.h"
#include "Classes/HostState.h"
#include "Classes/MetalHelper.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/RadirAppController.h"
#include "Classes/UI/RadirView.h"
#include "Platform/AppKit/GraphicsApis.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/Recording/RecordingClient.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <optional>

namespace
{
// Main thread only.
int gSelectedRenderingApi = kRenderingApiNone;
HostFrameObserver gHostFrameObserver = nullptr;
constexpr const char* kMetalFrameworkPath = "/System/Library/Frameworks/Metal.framework";
// Both the array in SelectRenderingAPI and the limit passed along with it, so the two have to stay
// one constant.
constexpr int kMaxRenderingApis = 3;

// The framework is loaded before a device is asked for and stays loaded only if there is one. On
// failure the device is null and the loaded flag is untouched, so the search can go on with the
// next API.
bool CreateMetal(RenderingApiObjects& objects)
{
    if (!LoadFrameworkBundle(kMetalFrameworkPath))
        return false;
    objects.metalDevice = CreateSystemDefaultMetalDevice();
    if (objects.metalDevice != nullptr)
    {
        objects.metalBundleLoaded = true;
        return true;
    }
    UnloadFrameworkBundle(kMetalFrameworkPath);
    return false;
}
} // namespace

// The list is in order of preference. With Metal, ES 3, ES 2 on a 7.x system, Metal is passed over
// by its flag, ES 3 is tried, and ES 2 gets its turn only if no ES 3 context could be made.
int ChooseRenderingApi(const int* apis, int count, RenderingApiObjects& objects)
{
    const HostState& state = GetHostState();
    for (int i = 0; i < count; ++i)
    {
        const int api = apis[i];
        if (api == apiOpenGLES2 || (api == apiOpenGLES3 && state.iOS7OrNewer))
        {
            objects.glContext = CreatePlatformGLContext(api);
            if (objects.glContext != nullptr)
                return api;
        }
        else if (api == apiMetal && state.iOS8OrNewer && CreateMetal(objects))
            return api;
    }
    return kRenderingApiNone;
}

void RadirAppController::SelectRenderingAPI()
{
    if (gSelectedRenderingApi != kRenderingApiNone)
        HostAssertionFailure("[RadirAppController selectRenderingApi] called twice");
    int apis[kMaxRenderingApis];
    const int count = HostApiGetRenderingApis(kMaxRenderingApis, apis);
    // Starts out empty, so the members belonging to an API that was not chosen end up null or
    // false.
    RenderingApiObjects objects;
    gSelectedRenderingApi = ChooseRenderingApi(apis, count, objects);
    m_GLContext = objects.glContext;
    m_MetalDevice = objects.metalDevice;
    m_MetalBundleLoaded = objects.metalBundleLoaded;
}

// The choice is the controller's: a later controller in the same process chooses again.
void RadirAppController::ForgetRenderingAPI()
{
    gSelectedRenderingApi = kRenderingApiNone;
}

int RadirAppController::RenderingAPI() const
{
    // None is the value at start, after ForgetRenderingAPI and when no listed API could be
    // created.
    if (gSelectedRenderingApi == kRenderingApiNone)
        HostAssertionFailure("[RadirAppController renderingAPI] called before [RadirAppController selectRenderingApi]");
    return gSelectedRenderingApi;
}

// Truncation favours the faster rate: 25 gives 2.4 and so 2, 45 gives 1.33 and so 1. A rate of 0
// counts as 30 and gives 2.
int DisplayLinkIntervalForRate(int targetFrameRate)
{
    int rate = targetFrameRate <= 0 ? 30 : targetFrameRate;
    // Without the cap a rate of 120 would give 0.5, truncated to an interval of 0.
    if (rate > 60)
        rate = 60;
    return int(60.0f / float(rate));
}

// Unlike the interval at creation, a rate of 0 or less means every refresh (1), not 30 frames a
// second. High rates are corrected after the division: 120 gives 0.5, then 0, then 1.
int DisplayLinkIntervalOnChange(int rate)
{
    if (rate < 1)
        return 1;
    const int interval = int(60.0f / float(rate));
    return interval < 1 ? 1 : interval;
}

void RadirAppController::CreateDisplayLink()
{
    const int interval = DisplayLinkIntervalForRate(HostApiGetTargetFrameRate());
    m_DisplayLink = std::make_unique<DisplayLink>([this] { RepaintDisplayLink(); });
    m_DisplayLink->SetFrameInterval(interval);
    m_DisplayLink->AddToRunLoop(RunLoop::Main());
    // Settled once from the interval at creation; CallbackFramerateChange adjusts the link alone.
    m_FrameInputPass = interval == 1 && GetProcessorCount() > 1;
}

void RadirAppController::CallbackFramerateChange(int rate)
{
    // Before the link exists there is nothing to adjust: CreateDisplayLink asks for the target
    // rate itself.
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(DisplayLinkIntervalOnChange(rate));
}

void RadirAppController::RepaintDisplayLink()
{
    // Paused while the frame runs, so a late frame drops ticks instead of queueing them.
    m_DisplayLink->SetPaused(true);
    // An inactive app draws nothing, yet the link is resumed below, so later ticks keep testing
    // the flag.
    if (!GetHostState().appInactive)
        Repaint();
    m_DisplayLink->SetPaused(false);
}

void RadirAppController::Repaint()
{
    // Orientation, surface and keyboard work goes on while the engine is paused; only the frame is
    // left out. The surface is rebuilt first because RunHostFrame picks up its pointer and buffers
    // as it starts.
    CheckOrientationRequest();
    if (m_RadirView != nullptr)
        m_RadirView->RecreateGLESSurfaceIfNeeded();
    HostApiDeliverDeferredKeyboard();
    if (!HostApiIsPaused())
        RunHostFrame();
}

bool RadirAppController::CallbackGfxInited()
{
    // The Metal device starts its display itself, from its host hook.
    const bool gles = gSelectedRenderingApi == apiOpenGLES2 || gSelectedRenderingApi == apiOpenGLES3;
    if (gles)
        InitRenderingGLES();
    else if (gSelectedRenderingApi == apiMetal)
        InitRenderingMTL();
    GetHostState().graphicsInited = true;
    // The hook is where a subclass sets m_RenderDelegate, so it has to run before the pointer is
    // tested below.
    ShouldAttachRenderDelegate();
    if (gles)
        InitMainDisplayRendering();
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->MainDisplayInited(main != nullptr ? main->Surface() : nullptr);
    if (m_RadirView != nullptr)
        m_RadirView->RecreateGLESSurface();
    if (main != nullptr && main->Surface() != nullptr)
        main->Surface()->allowCapture = 1;
    // Only OpenGL ES with a main display is checked for completeness; every other case answers
    // true.
    return !gles || main == nullptr || IsSurfaceCompleteGLES(main->SurfaceGLES());
}

void RadirAppController::CallbackPresent(const RadirFrameStats& /*stats*/)
{
    const HostState& state = GetHostState();
    // Such a frame has been drawn and still counts in frames, so presentedFrames can be the lower
    // figure.
    if (state.presentSuppressed || state.appInactive)
        return;
    DisplayManager::Instance().Present();
    ++GetHostRunStats().presentedFrames;
}

// The memory sampler runs through start-up and the first frames, where the resident set peaks.
constexpr int kMemorySampleFrames = 60;

void SetHostFrameObserver(HostFrameObserver observer)
{
    gHostFrameObserver = observer;
}

void RunHostFrame()
{
    // The count goes up only at the end of the frame, so the one about to run is frames + 1: the
    // first is queued as 1.
    QueuePeriodicScreenshot(GetHostRunStats().frames + 1);
    if (gHostFrameObserver != nullptr)
        gHostFrameObserver();
    // The recorder is ready while frames run (its subscribers hear of it once); what it answered
    // since the last frame arrives before the scripts run, as the device's answers would.
    RecordingClient::SetReadyForRecording(true);
    RecordingClient::DeliverPending();
    // Looked up after the observer has run, since that may have rebuilt the surface. Without a
    // main display the frame still runs, with null buffers and no context scope.
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const RadirDisplaySurfaceBase* surface = main != nullptr ? main->Surface() : nullptr;
    // The frame renders in the main display's context, where its framebuffers live.
    std::optional<ContextScopeGLES> scope;
    if (surface != nullptr)
        scope.emplace(surface);
    HostApiProcessInput();
    // The Metal device starts the displays' frame itself, once per frame, from its host hook.
    if (surface == nullptr || surface->api != apiMetal)
        StartFrameRenderingOnDisplays();
    HostApiStartFrame(surface != nullptr ? surface->engineColorBuffer : nullptr,
        surface != nullptr ? surface->engineDepthBuffer : nullptr);
    HostApiRunFrame();
    DisplayManager::Instance().EndFrameRendering();
    HostApiEndFrame();
    // Touches that arrived while the frame ran are dispatched now rather than at the next tick.
    if (const RadirAppController* app = GetAppController(); app != nullptr && app->HasFrameInputPass())
        RunLoop::Main().AcceptInput();
    const int frame = ++GetHostRunStats().frames;
    // Equality makes this stop happen once, and start-up frames count towards it. A shorter run
    // leaves the stop to the exit summary.
    if (frame == kMemorySampleFrames)
        StopResidentMemorySampler();
    // Read once, at the first frame. An interval of 100 prints at frames 100, 200 and so on; the
    // test for more than 0 also keeps a zero out of the modulo.
    static const int s_MemorySampleInterval = MemorySampleInterval();
    if (s_MemorySampleInterval > 0 && frame % s_MemorySampleInterval == 0)
        PrintToConsole("%s", FormatMemorySample(frame, TakeMemorySample()).c_str());
}
