#pragma once

#include "Classes/RenderingSurfaceParams.h"
#include "Classes/UI/RadirRenderingView.h"
#include "Platform/AppKit/Touch.h"

#include <memory>
#include <vector>

// A subview that wants to hear of every layout pass of the main view.
class RadirViewLayoutListener
{
public:
    virtual ~RadirViewLayoutListener() = default;
    virtual void OnRadirUpdateViewLayout() = 0;
};

// The one full-screen view the engine draws in and that receives every touch. It keeps the
// engine's screen size and content orientation in step with its bounds and rotations, and
// decides when the main rendering surface must be rebuilt. Main thread only.
class RadirView : public RadirRenderingView
{
public:
    // The main screen's bounds at the main screen's scale.
    static std::unique_ptr<RadirView> InitFromMainScreen();
    explicit RadirView(const Rect& frame, double scaleFactor = 1.0);

    // Reports the size in points, times the content scale, to the screen manager, which answers
    // the orientation in effect.
    void OnUpdateSurfaceSize(double width, double height);
    void LayoutSubviews() override;
    // Host orientation codes; values above 4 count as portrait. From 0, the target is taken as it
    // is; otherwise the content orientation turns by the rotation between the two.
    void WillRotateToOrientation(int to, int from);
    void DidRotate();
    // Every repaint: rebuilds when the bounds changed or the wanted surface differs from the one
    // built.
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();
    int ContentOrientation() const { return m_CurOrientation; }
    bool NeedsSurfaceRebuild() const { return m_RecreateView; }

    // The parameters the main surface was last built with; null before the first build.
    const RenderingSurfaceParams* BuiltSurface() const { return m_HasBuiltSurface ? &m_BuiltSurface : nullptr; }
    int SurfaceRebuildCount() const { return m_SurfaceRebuilds; }

    // Touch callbacks: the callback's touches and the event's whole set go to the touch table.
    void TouchesBegan(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
    void TouchesMoved(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
    void TouchesEnded(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);
    void TouchesCancelled(const std::vector<PlatformTouchRef>& touches, const std::vector<PlatformTouchRef>& allTouches);


private:
    RenderingSurfaceParams WantedSurfaceParams() const;
    // A frame drawn into the rebuilt surface but not presented.
    void RunSuppressedFrame();

    double m_SurfaceWidth = 0.0;
    double m_SurfaceHeight = 0.0;
    int m_CurOrientation = 0;
    bool m_RecreateView = false;
    bool m_HasBuiltSurface = false;
    RenderingSurfaceParams m_BuiltSurface = {};
    int m_SurfaceRebuilds = 0;
};

// Where the view's frames run: the host frame, unless a test counts them instead.
using ViewFrameRunner = void (*)();
void SetViewFrameRunner(ViewFrameRunner runner);
void RunViewFrame();
