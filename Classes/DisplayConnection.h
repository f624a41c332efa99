#pragma once

#include "Classes/GlesHelper.h"
#include "Classes/MetalHelper.h"
#include "Classes/RenderingSurfaceParams.h"

#include <memory>

class Screen;
class View;
class Window;

// One connected screen: its window, the view the engine draws in and the rendering surface
// behind that view. The main screen's connection borrows the application's window and main
// view; any other screen's connection owns what it makes. Main thread only.
class DisplayConnection
{
public:
    // Switches the screen to its preferred mode with overscan compensation 2.
    explicit DisplayConnection(Screen* screen);
    // Releases the surface (system, target, depth, engine buffers), then view and window.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    void CreateWithWindowAndView(Window* window, View* view);
    // Not for the main screen: a window on the screen and a view of its bounds, a rendering
    // view when it is used for rendering.
    void CreateView(bool useForRendering, bool showRightAway = true);
    void ShouldShowWindow(bool show);
    // Allocates the surface once, for the selected rendering API.
    void InitRendering();
    // Rebuilds the parts of the surface the new values change; compares before it stores.
    void RecreateSurface(const RenderingSurfaceParams& params);
    // As RecreateSurface with another sample count (0 or 1: none), every other value as built.
    // An OpenGL ES surface of the view's size keeps the storage of the count it leaves for a
    // switch back (SwitchSampleCountGLES).
    void RecreateSurfaceWithSampleCount(int32_t sampleCount);
    // Applied after the next present.
    void RequestRenderingResolution(double width, double height);
    // Prepare-present and present, then a requested rendering size.
    void Present();

    Screen* GetScreen() const { return m_Screen; }
    Window* GetWindow() const { return m_Window; }
    View* GetView() const { return m_View; }
    double ScreenWidth() const { return m_ScreenWidth; }
    double ScreenHeight() const { return m_ScreenHeight; }
    RadirDisplaySurfaceBase* Surface() const;
    // The typed views of the surface; asking for the other kind is a programming error.
    RadirDisplaySurfaceGLES* SurfaceGLES() const;
    RadirDisplaySurfaceMTL* SurfaceMTL() const;
    // Whether the surface's builders ran (its system surface or layer exists).
    bool IsSurfaceBuilt() const;
    // The frame start and end of the surface's API; nothing without a surface.
    void StartFrameRendering();
    void EndFrameRendering();
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    double RequestedRenderingWidth() const { return m_RequestedWidth; }
    double RequestedRenderingHeight() const { return m_RequestedHeight; }

private:
    void ReleaseSurface();
    // The values the surface was last built with, its target's size as the rendering size.
    RenderingSurfaceParams BuiltParams() const;
    // Runs the builders the changes call for, by the surface's API.
    void Rebuild(bool buildSystem, bool buildTarget, bool buildDepth);

    bool m_NeedRecreateSurface = false;
    double m_RequestedWidth = -1.0;
    double m_RequestedHeight = -1.0;
    Screen* m_Screen;
    Window* m_Window = nullptr;
    View* m_View = nullptr;
    std::unique_ptr<Window> m_OwnedWindow;
    std::unique_ptr<View> m_OwnedView;
    double m_ScreenWidth = 0.0;
    double m_ScreenHeight = 0.0;
    // At most one of the two exists.
    std::unique_ptr<RadirDisplaySurfaceGLES> m_Surface;
    std::unique_ptr<RadirDisplaySurfaceMTL> m_SurfaceMTL;
};
