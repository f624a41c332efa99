/*
 * Ties one screen to its window, view and rendering surface, and keeps that surface in step with
 * the view's size and the requested settings. RecreateSurface is the centre: it allocates the
 * surface through InitRendering when there is none, compares the wanted values with the stored
 * ones, stores them and passes three flags to Rebuild, which runs the Metal or the OpenGL ES
 * builders. Which of the two surface pointers is set decides the branch taken throughout. Present
 * shows the frame first and applies a size queued by RequestRenderingResolution only afterwards.
 */
#include "Classes/DisplayConnection.h"

#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Classes/UI/RadirRenderingView.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Platform/AppKit/UI/Window.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/MetalFake/MetalDevice.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <cmath>

namespace
{
// The requested side, or the layer's own when not positive.
uint32_t ChosenSide(int32_t requested, uint32_t system)
{
    // Zero and negative both select the layer's side: (-1, 1920) gives 1920, (1280, 1920) gives
    // 1280. The test has to come before the cast, which would turn -1 into 4294967295.
    return requested > 0 ? uint32_t(requested) : system;
}
} // namespace

DisplayConnection::DisplayConnection(Screen* screen)
    : m_Screen(screen)
{
    // The size below is read back from the current mode, so the mode is switched first. That size
    // stands until a view is attached or the surface is recreated.
    m_Screen->SetCurrentMode(m_Screen->PreferredMode());
    m_Screen->SetOverscanCompensation(2);
    m_ScreenWidth = m_Screen->CurrentMode().width;
    m_ScreenHeight = m_Screen->CurrentMode().height;
}

DisplayConnection::~DisplayConnection()
{
    // The surface goes before the view because its layer pointer was taken from that view.
    ReleaseSurface();
    m_OwnedView.reset();
    m_OwnedWindow.reset();
}

void DisplayConnection::ReleaseSurface()
{
    if (RadirDisplaySurfaceMTL* metal = m_SurfaceMTL.get())
    {
        ReleaseSystemSurfaceMTL(metal);
        ReleaseTargetSurfaceMTL(metal);
        ReleaseDepthSurfaceMTL(metal);
        ReleaseEngineBuffersMTL(metal);
        metal->layer = nullptr;
        m_SurfaceMTL.reset();
    }
    if (m_Surface == nullptr)
        return;
    RadirDisplaySurfaceGLES* surface = m_Surface.get();
    // The system surface is released while the target's names still stand: it reads them to tell
    // whether the depth buffer hung on the system framebuffer. If so it deletes that buffer and
    // zeroes its name, and ReleaseDepthSurfaceGLES then has nothing left to delete.
    ReleaseSystemSurfaceGLES(surface);
    ReleaseTargetSurfaceGLES(surface);
    ReleaseDepthSurfaceGLES(surface);
    ReleaseEngineBuffersGLES(surface);
    // The layer is borrowed from the view, so it is only forgotten here.
    surface->layer = nullptr;
    // The releases above make this context current to delete their objects, so it is destroyed
    // after them.
    DestroySharedGraphicsContextGLES(surface->context);
    m_Surface.reset();
}

// Borrows both pointers. The bounds are rounded before scaling: a width of 414.4 at scale 3 gives
// 414 * 3 = 1242.
void DisplayConnection::CreateWithWindowAndView(Window* window, View* view)
{
    m_Window = window;
    m_View = view;
    const double scale = view->ContentScaleFactor();
    m_ScreenWidth = scale * std::round(view->Bounds().width);
    m_ScreenHeight = scale * std::round(view->Bounds().height);
}

void DisplayConnection::CreateView(bool useForRendering, bool showRightAway)
{
    if (m_Screen == Screen::MainScreen())
        HostAssertionFailure("DisplayConnection for mainScreen should be created with createWithWindow:andView:");
    // A connection that already has a view keeps it, so repeated calls change nothing.
    if (m_View != nullptr)
        return;
    const Rect bounds = m_Screen->Bounds();
    m_OwnedWindow = std::make_unique<Window>(bounds);
    // The kind of view decides whether a surface can be built: InitRendering finds a layer only in
    // a RadirRenderingView, and RecreateSurface returns early without one.
    if (useForRendering)
        m_OwnedView = std::make_unique<RadirRenderingView>(bounds);
    else
        m_OwnedView = std::make_unique<View>(bounds);
    // CreateWithWindowAndView reads this scale to work out the screen size, so it is set first.
    m_OwnedView->SetContentScaleFactor(ScreenScaleForScreen(m_Screen));
    CreateWithWindowAndView(m_OwnedWindow.get(), m_OwnedView.get());
    if (showRightAway)
    {
        m_OwnedWindow->AddSubview(m_OwnedView.get());
        m_OwnedWindow->MakeKeyAndVisible();
    }
}

void DisplayConnection::ShouldShowWindow(bool show)
{
    // Screens of windows are not modelled here: a shown window stays as it is.
    if (m_Window != nullptr && !show)
        m_Window->SetHidden(true);
}

void DisplayConnection::InitRendering()
{
    // Only the surface object is allocated here; its buffers come from RecreateSurface. An
    // existing surface is kept, so pointers to it stay valid over later calls.
    if (Surface() != nullptr)
        return;
    const int api = HostApiGetRenderingApi();
    // The cast yields null for a missing view and for a plain View alike. The surface is then
    // still allocated, but without a layer.
    auto* view = dynamic_cast<RadirRenderingView*>(m_View);
    if (api == apiMetal)
    {
        m_SurfaceMTL = std::make_unique<RadirDisplaySurfaceMTL>();
        m_SurfaceMTL->layer = view != nullptr ? view->MetalLayer() : nullptr;
        m_SurfaceMTL->device = static_cast<mtl::Device*>(GetMetalDevice());
        if (m_SurfaceMTL->device != nullptr)
            m_SurfaceMTL->commandQueue = m_SurfaceMTL->device->newCommandQueue();
        m_SurfaceMTL->api = api;
        return;
    }
    // With any other API both pointers stay null, and Surface() answers null, which the callers
    // here treat as nothing to do.
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
        return;
    m_Surface = std::make_unique<RadirDisplaySurfaceGLES>();
    m_Surface->layer = view != nullptr ? view->Layer() : nullptr;
    m_Surface->context = CreateSharedContextGLES(HostApiGetGLContext());
    m_Surface->api = api;
}

RadirDisplaySurfaceBase* DisplayConnection::Surface() const
{
    if (m_SurfaceMTL != nullptr)
        return m_SurfaceMTL.get();
    return m_Surface.get();
}

RadirDisplaySurfaceGLES* DisplayConnection::SurfaceGLES() const
{
    // Only a surface of the other kind trips the assertion; with no surface at all the answer is
    // plain null.
    if (m_SurfaceMTL != nullptr)
        HostAssertionFailure("_surface->api != apiMetal");
    return m_Surface.get();
}

RadirDisplaySurfaceMTL* DisplayConnection::SurfaceMTL() const
{
    if (m_Surface != nullptr)
        HostAssertionFailure("_surface->api == apiMetal");
    return m_SurfaceMTL.get();
}

bool DisplayConnection::IsSurfaceBuilt() const
{
    // A Metal surface counts as built once it has a layer, an OpenGL ES one only once its system
    // framebuffer exists.
    if (m_SurfaceMTL != nullptr)
        return m_SurfaceMTL->layer != nullptr;
    return m_Surface != nullptr && m_Surface->systemFramebuffer != 0;
}

void DisplayConnection::StartFrameRendering()
{
    if (m_SurfaceMTL != nullptr)
        StartFrameRenderingMTL(m_SurfaceMTL.get());
    else if (m_Surface != nullptr)
        StartFrameRenderingGLES(m_Surface.get());
}

void DisplayConnection::EndFrameRendering()
{
    if (m_SurfaceMTL != nullptr)
        EndFrameRenderingMTL(m_SurfaceMTL.get());
    else if (m_Surface != nullptr)
        EndFrameRenderingGLES(m_Surface.get());
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    RadirDisplaySurfaceBase* surface = Surface();
    const bool hasLayer = m_SurfaceMTL != nullptr ? m_SurfaceMTL->layer != nullptr
                                                  : m_Surface != nullptr && m_Surface->layer != nullptr;
    // InitRendering takes a layer only from a RadirRenderingView, and the static_casts below rely
    // on that.
    if (surface == nullptr || !hasLayer)
        return;
    const double scale = ScreenScaleForScreen(m_Screen);
    const double systemWidth = m_View->Bounds().width * scale;
    const double systemHeight = m_View->Bounds().height * scale;
    m_ScreenWidth = systemWidth;
    m_ScreenHeight = systemHeight;
    if (m_SurfaceMTL != nullptr)
        m_SurfaceMTL->layer = static_cast<RadirRenderingView*>(m_View)->MetalLayer();
    else
        m_Surface->layer = static_cast<RadirRenderingView*>(m_View)->Layer();

    const bool msaaSupported = GetHostState().msaaSupported;
    const bool systemSizeChanged
        = double(surface->systemWidth) != systemWidth || double(surface->systemHeight) != systemHeight;
    // Without multisampling support the stored count is 0 whatever was asked, so a different
    // request must not count as a change.
    const bool sampleCountChanged = msaaSupported && surface->sampleCount != params.sampleCount;
    // A side that is not positive asks for the system's size, so the target is then compared with
    // that. With a 1280 x 720 target on a 1920 x 1080 system, a request of 1280 x 720 changes
    // nothing, while 0 x 0 finds 1280 != 1920 and rebuilds the target.
    const bool targetSizeChanged = (params.renderWidth > 0 ? uint32_t(params.renderWidth) != surface->targetWidth
                                                           : surface->targetWidth != surface->systemWidth)
        || (params.renderHeight > 0 ? uint32_t(params.renderHeight) != surface->targetHeight
                                    : surface->targetHeight != surface->systemHeight);
    const bool textureCacheChanged = surface->useTextureCache != params.useTextureCache;
    const bool depthChanged = surface->noDepthAndStencil != params.noDepthAndStencil;

    surface->noDepthAndStencil = params.noDepthAndStencil;
    surface->systemWidth = uint32_t(systemWidth);
    surface->systemHeight = uint32_t(systemHeight);
    surface->targetWidth = ChosenSide(params.renderWidth, surface->systemWidth);
    surface->targetHeight = ChosenSide(params.renderHeight, surface->systemHeight);
    surface->sampleCount = msaaSupported ? params.sampleCount : 0;
    surface->useTextureCache = params.useTextureCache;
    surface->srgb = params.srgb;

    // Between frames a Metal surface holds no frame texture: its system surface is always rebuilt.
    const bool systemBuilt
        = m_SurfaceMTL != nullptr ? m_SurfaceMTL->systemColorTexture != nullptr : m_Surface->systemFramebuffer != 0;
    const bool buildSystem = systemSizeChanged || !systemBuilt;
    // A new system size also rebuilds the target, since whether a separate target is needed
    // depends on both sizes.
    const bool buildTarget = systemSizeChanged || targetSizeChanged || sampleCountChanged || textureCacheChanged;
    const bool buildDepth = systemSizeChanged || targetSizeChanged || sampleCountChanged || depthChanged;
    Rebuild(buildSystem, buildTarget, buildDepth);
}

void DisplayConnection::RecreateSurfaceWithSampleCount(int32_t sampleCount)
{
    // BuiltParams reads the surface without a null check, so this return has to come first.
    if (Surface() == nullptr)
        return;
    // The quick path needs a built OpenGL ES surface that still matches the view's size, because
    // SwitchSampleCountGLES leaves the system and target storage as they are.
    if (RadirDisplaySurfaceGLES* surface = m_Surface.get(); surface != nullptr && surface->systemFramebuffer != 0
        && surface->layer != nullptr && m_View != nullptr)
    {
        const double scale = ScreenScaleForScreen(m_Screen);
        if (double(surface->systemWidth) == m_View->Bounds().width * scale
            && double(surface->systemHeight) == m_View->Bounds().height * scale)
        {
            SwitchSampleCountGLES(surface, sampleCount);
            return;
        }
    }
    RenderingSurfaceParams params = BuiltParams();
    params.sampleCount = sampleCount;
    RecreateSurface(params);
}

RenderingSurfaceParams DisplayConnection::BuiltParams() const
{
    const RadirDisplaySurfaceBase* surface = Surface();
    RenderingSurfaceParams params = {};
    params.sampleCount = surface->sampleCount;
    params.renderWidth = int32_t(surface->targetWidth);
    params.renderHeight = int32_t(surface->targetHeight);
    params.srgb = surface->srgb;
    params.noDepthAndStencil = surface->noDepthAndStencil;
    // Taken from the cache that exists, not from the stored request: where no cache could be made,
    // this reports 0.
    params.useTextureCache = surface->cvTextureCache != nullptr ? 1 : 0;
    return params;
}

void DisplayConnection::Rebuild(bool buildSystem, bool buildTarget, bool buildDepth)
{
    if (RadirDisplaySurfaceMTL* metal = m_SurfaceMTL.get())
    {
        if (buildSystem)
            BuildSystemSurfaceMTL(metal);
        if (buildTarget)
            BuildTargetSurfaceMTL(metal);
        if (buildDepth)
            BuildDepthSurfaceMTL(metal);
        if (buildSystem || buildTarget)
            BuildEngineBuffersMTL(metal);
        return;
    }
    RadirDisplaySurfaceGLES* surface = m_Surface.get();
    // Old target and depth storage goes before anything new is allocated, so the two are not held
    // side by side.
    ReleaseSurfaceStorageGLES(surface, buildTarget, buildDepth);
    // The order matters: the system builder sets the colour format that the target builder uses,
    // the depth buffer is attached to whichever framebuffer the target step leaves for the engine,
    // and the engine buffers wrap the finished GL names.
    if (buildSystem)
        BuildSystemSurfaceGLES(surface);
    if (buildTarget)
        BuildTargetSurfaceGLES(surface);
    if (buildDepth)
        BuildDepthSurfaceGLES(surface);
    if (buildSystem || buildTarget)
        BuildEngineBuffersGLES(surface);
}

void DisplayConnection::RequestRenderingResolution(double width, double height)
{
    // Nothing is rebuilt yet. Values of -1 pass through to ChosenSide and bring back the system's
    // size.
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::Present()
{
    RadirDisplaySurfaceBase* surface = Surface();
    if (surface == nullptr)
        return;
    if (m_SurfaceMTL != nullptr)
    {
        PreparePresentMTL(m_SurfaceMTL.get());
        PresentMTL(m_SurfaceMTL.get());
    }
    else
    {
        PreparePresentGLES(m_Surface.get());
        PresentGLES(m_Surface.get());
    }
    if (!m_NeedRecreateSurface)
        return;
    RenderingSurfaceParams params = BuiltParams();
    params.renderWidth = int32_t(m_RequestedWidth);
    params.renderHeight = int32_t(m_RequestedHeight);
    // The surface object is reused, so the pointer taken at the top can still be read below.
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // The request is replaced by the size really built: asking for -1 x -1 on a 1920 x 1080 system
    // leaves 1920 x 1080 here.
    m_RequestedWidth = surface->targetWidth;
    m_RequestedHeight = surface->targetHeight;
}
