#pragma once

#include "Classes/DisplayConnection.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct Notification;

// One display connection per connected screen, in the order the screens came. It follows
// screens connecting and disconnecting, tells the engine which exist and starts, ends and
// presents each frame on every display that has a surface. One per process. Main thread only.
class DisplayManager
{
public:
    // Registers every screen present; a second call is a programming error.
    static void Initialize();
    // Created on first use.
    static DisplayManager& Instance();
    // Releases every connection (and the GL objects of its surface) before graphics go.
    static void Shutdown();

    DisplayConnection* Display(Screen* screen) const;
    bool DisplayAvailable(Screen* screen) const { return Display(screen) != nullptr; }
    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    int DisplayCount() const { return int(m_DisplayConnection.size()); }

    // Replaces any earlier connection of the screen.
    void RegisterScreen(Screen* screen);
    void UpdateDisplayListInRadir();
    // Each connection that has a surface, in order.
    void EnumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block);
    void StartFrameRendering();
    void EndFrameRendering();
    void Present();

    void ScreenDidConnect(const Notification& notification);
    void ScreenDidDisconnect(const Notification& notification);

    DisplayManager();
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

private:
    std::vector<std::pair<Screen*, std::unique_ptr<DisplayConnection>>> m_DisplayConnection;
    DisplayConnection* m_MainDisplay = nullptr;
    int m_ConnectObserver = 0;
    int m_DisconnectObserver = 0;
};

// The plain functions through which the engine's display and camera code and the host reach
// the displays.
int GetDisplayCount();
bool IsDisplayAvailable(Screen* screen);
// The screens that have a connection, in screen order: fills up to capacity, answers the count.
int GetDisplayScreens(Screen** screens, int capacity);
// A view when there is none; the surface when it is not built yet (the main display's context
// and frame start run again afterwards). Nothing for a built surface.
void ActivateDisplay(DisplayConnection* connection);
void ActivateScreenDisplay(Screen* screen, int* width, int* height);
void* GetMainDisplayContextGLES();
// The engine's colour and depth surfaces of the main display, with either rendering API; null
// while it has no surface.
RenderSurfaceBase* GetMainDisplayColorSurface();
RenderSurfaceBase* GetMainDisplayDepthSurface();
void* GetMainDisplayEAGLContext();
void StartFrameRenderingOnDisplays();
float ScreenScaleForScreen(const Screen* screen);
