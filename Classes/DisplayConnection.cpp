#include "Classes/DisplayConnection.h"

#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Classes/UI/RadirRenderingView.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Platform/AppKit/UI/Window.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <cmath>

namespace
{
// The requested side, or the layer's own when not positive.
uint32_t ChosenSide(int32_t requested, uint32_t system)
{
    return requested > 0 ? uint32_t(requested) : system;
}
} // namespace

DisplayConnection::DisplayConnection(Screen* screen)
    : m_Screen(screen)
{
    m_Screen->SetCurrentMode(m_Screen->PreferredMode());
    m_Screen->SetOverscanCompensation(2);
    m_ScreenWidth = m_Screen->CurrentMode().width;
    m_ScreenHeight = m_Screen->CurrentMode().height;
}

DisplayConnection::~DisplayConnection()
{
    ReleaseSurface();
    m_OwnedView.reset();
    m_OwnedWindow.reset();
}

void DisplayConnection::ReleaseSurface()
{
    if (m_Surface == nullptr)
        return;
    RadirDisplaySurfaceGLES* surface = m_Surface.get();
    ReleaseSystemSurfaceGLES(surface);
    ReleaseTargetSurfaceGLES(surface);
    ReleaseDepthSurfaceGLES(surface);
    ReleaseEngineBuffersGLES(surface);
    surface->layer = nullptr;
    DestroySharedGraphicsContextGLES(surface->context);
    m_Surface.reset();
}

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
    if (m_View != nullptr)
        return;
    const Rect bounds = m_Screen->Bounds();
    m_OwnedWindow = std::make_unique<Window>(bounds);
    if (useForRendering)
        m_OwnedView = std::make_unique<RadirRenderingView>(bounds);
    else
        m_OwnedView = std::make_unique<View>(bounds);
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
    if (m_Surface != nullptr)
        return;
    // The Metal form of the surface comes with the Metal back end; this machine renders GL ES.
    const int api = HostApiGetRenderingApi();
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
        return;
    m_Surface = std::make_unique<RadirDisplaySurfaceGLES>();
    auto* view = dynamic_cast<RadirRenderingView*>(m_View);
    m_Surface->layer = view != nullptr ? view->Layer() : nullptr;
    m_Surface->context = CreateSharedContextGLES(HostApiGetGLContext());
    m_Surface->api = api;
}

RadirDisplaySurfaceGLES* DisplayConnection::SurfaceGLES() const
{
    if (m_Surface != nullptr && m_Surface->api == apiMetal)
        HostAssertionFailure("_surface->api != apiMetal");
    return m_Surface.get();
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    InitRendering();
    RadirDisplaySurfaceGLES* surface = m_Surface.get();
    if (surface == nullptr || surface->layer == nullptr)
        return;
    const double scale = ScreenScaleForScreen(m_Screen);
    const double systemWidth = m_View->Bounds().width * scale;
    const double systemHeight = m_View->Bounds().height * scale;
    m_ScreenWidth = systemWidth;
    m_ScreenHeight = systemHeight;
    surface->layer = static_cast<RadirRenderingView*>(m_View)->Layer();

    const bool msaaSupported = GetHostState().msaaSupported;
    const bool systemSizeChanged
        = double(surface->systemWidth) != systemWidth || double(surface->systemHeight) != systemHeight;
    const bool sampleCountChanged = msaaSupported && surface->sampleCount != params.sampleCount;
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

    const bool buildSystem = systemSizeChanged || surface->systemFramebuffer == 0;
    const bool buildTarget = systemSizeChanged || targetSizeChanged || sampleCountChanged || textureCacheChanged;
    const bool buildDepth = systemSizeChanged || targetSizeChanged || sampleCountChanged || depthChanged;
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
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::Present()
{
    RadirDisplaySurfaceGLES* surface = m_Surface.get();
    if (surface == nullptr)
        return;
    PreparePresentGLES(surface);
    PresentGLES(surface);
    if (!m_NeedRecreateSurface)
        return;
    RenderingSurfaceParams params = {};
    params.sampleCount = surface->sampleCount;
    params.renderWidth = int32_t(m_RequestedWidth);
    params.renderHeight = int32_t(m_RequestedHeight);
    params.srgb = surface->srgb;
    params.noDepthAndStencil = surface->noDepthAndStencil;
    params.useTextureCache = surface->cvTextureCache != nullptr ? 1 : 0;
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    m_RequestedWidth = surface->targetWidth;
    m_RequestedHeight = surface->targetHeight;
}
