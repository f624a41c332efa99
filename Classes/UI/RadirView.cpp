/*
 * Follows the main view's size and orientation, rebuilds the main rendering surface when they or
 * the surface settings change, and hands touches to the host. Layout records the new size and only
 * marks the surface as stale. The rebuild itself happens in DidRotate or in
 * RecreateGLESSurfaceIfNeeded, both of which go through RecreateGLESSurface. That method brackets
 * the rebuild with the render delegate's two callbacks and then draws an unpresented frame if the
 * engine is ready and not paused.
 */
#include "Classes/UI/RadirView.h"

#include "Classes/DisplayManager.h"
#include "Classes/HostState.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/RadirAppController.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiViews.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

namespace
{
// Null means the host frame is used; RunViewFrame tests it on each call, so a runner can be set or
// cleared at any moment between frames.
ViewFrameRunner gViewFrameRunner = nullptr;

RenderPluginDelegate* CurrentRenderDelegate()
{
    // Looked up at each use, and null when there is no app controller, so callers test the result
    // before they test its callbacks.
    const RadirAppController* controller = GetAppController();
    return controller != nullptr ? controller->RenderDelegate() : nullptr;
}
} // namespace

void SetViewFrameRunner(ViewFrameRunner runner)
{
    gViewFrameRunner = runner;
}

void RunViewFrame()
{
    if (gViewFrameRunner != nullptr)
        gViewFrameRunner();
    else
        RunHostFrame();
}

std::unique_ptr<RadirView> RadirView::InitFromMainScreen()
{
    const PlatformScreen screen = PlatformMainScreen();
    return std::make_unique<RadirView>(Rect {0.0, 0.0, screen.width, screen.height}, screen.scale);
}

RadirView::RadirView(const Rect& frame, double scaleFactor)
    : RadirRenderingView(frame)
{
    SetMultipleTouchEnabled(true);
    SetExclusiveTouch(true);
    // Must come before OnUpdateSurfaceSize below, which multiplies the size by this scale.
    SetContentScaleFactor(scaleFactor);
    // Assistive technologies pass touches through to the game.
    SetIsAccessibilityElement(true);
    SetAccessibilityTraits(kAccessibilityTraitAllowsDirectInteraction);
    // Records the starting size without marking the surface as stale, so a first layout with the
    // same bounds asks for no rebuild.
    OnUpdateSurfaceSize(frame.width, frame.height);
}

void RadirView::OnUpdateSurfaceSize(double width, double height)
{
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    // The touch surface is kept in points, while the screen size reported below is in pixels.
    TouchSurface()->width = float(width);
    TouchSurface()->height = float(height);
    const double scale = ContentScaleFactor();
    // Pixels are cut to whole numbers: 375 x 667 points at scale 2 are reported as 750 x 1334. The
    // current orientation goes in and the answer replaces it, so the stored value can change on a
    // call that only meant to report a size.
    m_CurOrientation = HostApiUpdateScreenSize(int(unsigned(width * scale)), int(unsigned(height * scale)), m_CurOrientation);
}

void RadirView::LayoutSubviews()
{
    const Rect& bounds = Bounds();
    // Compared before OnUpdateSurfaceSize overwrites the stored size; after it the two would be
    // equal and no resize would be noticed.
    if (m_SurfaceWidth != bounds.width || m_SurfaceHeight != bounds.height)
        m_RecreateView = true;
    // Runs on each layout pass, even with an unchanged size, and comes before the listeners so
    // that they see the new screen size.
    OnUpdateSurfaceSize(bounds.width, bounds.height);
    // A listener may change the tree while it is told: walk a copy.
    const std::vector<View*> subviews = Subviews();
    for (View* subview : subviews)
        if (auto* listener = dynamic_cast<RadirViewLayoutListener*>(subview))
            listener->OnRadirUpdateViewLayout();
    RadirRenderingView::LayoutSubviews();
}

void RadirView::WillRotateToOrientation(int to, int from)
{
    to = ClampOrientation(to);
    from = ClampOrientation(from);
    // With no earlier orientation there is no rotation to apply, so 0 to 3 simply gives 3.
    if (from == 0)
    {
        m_CurOrientation = to;
        return;
    }
    // Turns the content by the difference between the two orientations instead of setting it to
    // the target, because the content need not have been at the same orientation as the interface.
    m_CurOrientation = OrientationAfterTransform(m_CurOrientation, TransformBetweenOrientations(from, to));
}

void RadirView::DidRotate()
{
    // A turn that left the bounds as they were, with no layout marking the surface as stale, needs
    // no rebuild.
    if (!m_RecreateView)
        return;
    RecreateGLESSurface();
    const HostState& state = GetHostState();
    // The rebuild above has already drawn one frame with presenting suppressed; this second one
    // runs with suppression lifted, so the new surface can reach the screen.
    if (state.engineReady && !HostApiIsPaused())
        RunViewFrame();
}

RenderingSurfaceParams RadirView::WantedSurfaceParams() const
{
    const HostSurfaceSettings settings = HostApiGetSurfaceSettings();
    // Zeroed first, so that fields not set below do not hold stray values.
    RenderingSurfaceParams params = {};
    HostApiGetRenderingSize(params.renderWidth, params.renderHeight);
    params.sampleCount = settings.sampleCount;
    params.srgb = settings.srgb ? 1 : 0;
    params.noDepthAndStencil = settings.noDepthAndStencil ? 1 : 0;
    params.useTextureCache = 0;
    return params;
}

void RadirView::RecreateGLESSurfaceIfNeeded()
{
    const RenderingSurfaceParams wanted = WantedSurfaceParams();
    // Until a first surface is built m_HasBuiltSurface is false, so each call goes on to the
    // rebuild. The sample count matters only where multisampling is supported: elsewhere a change
    // from 1 to 4 alone rebuilds nothing. The texture-cache field is left out because the wanted
    // value is always 0.
    if (!m_RecreateView && m_HasBuiltSurface && m_BuiltSurface.renderWidth == wanted.renderWidth
        && m_BuiltSurface.renderHeight == wanted.renderHeight && m_BuiltSurface.noDepthAndStencil == wanted.noDepthAndStencil
        && m_BuiltSurface.srgb == wanted.srgb
        && (!GetHostState().msaaSupported || m_BuiltSurface.sampleCount == wanted.sampleCount))
        return;
    RecreateGLESSurface();
}

void RadirView::RecreateGLESSurface()
{
    HostState& state = GetHostState();
    if (state.graphicsInited)
    {
        const RenderingSurfaceParams params = WantedSurfaceParams();
        RenderPluginDelegate* renderDelegate = CurrentRenderDelegate();
        // The delegate is told before anything is replaced, while the old surface is still the
        // display's current one.
        if (renderDelegate != nullptr && renderDelegate->onBeforeMainDisplaySurfaceRecreate)
            renderDelegate->onBeforeMainDisplaySurfaceRecreate(params);
        // Records what was asked for, not what the display made of it, so the next comparison is
        // between two requests.
        m_BuiltSurface = params;
        m_HasBuiltSurface = true;
        // The linear colour space shows through a back buffer that encodes what is written to it.
        SetMasterBackBufferSRGBGLES(params.srgb != 0);
        if (DisplayConnection* main = DisplayManager::Instance().MainDisplay())
        {
            main->RecreateSurface(params);
            // Read again after the rebuild, so the engine is given the new surface's buffers and
            // not the earlier ones.
            if (const RadirDisplaySurfaceBase* surface = main->Surface())
            {
                ContextScopeGLES scope(surface);
                HostApiMainSurfaceRecreated(surface->engineColorBuffer, surface->engineDepthBuffer);
            }
        }
        ++m_SurfaceRebuilds;
        if (renderDelegate != nullptr && renderDelegate->onAfterMainDisplaySurfaceRecreate)
            renderDelegate->onAfterMainDisplaySurfaceRecreate();
        if (state.engineReady)
        {
            // Set only around this one frame and cleared right after; left on, it would hold back
            // later frames too.
            state.presentSuppressed = true;
            if (!HostApiIsPaused())
                RunViewFrame();
            state.presentSuppressed = false;
        }
    }
    m_RecreateView = false;
}

void RadirView::TouchesBegan(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    HostApiTouchesBegan(touches, allTouches);
}

void RadirView::TouchesMoved(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    HostApiTouchesMoved(touches, allTouches);
}

void RadirView::TouchesEnded(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    HostApiTouchesEnded(touches, allTouches);
}

void RadirView::TouchesCancelled(
    const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches)
{
    HostApiTouchesCancelled(touches, allTouches);
}
