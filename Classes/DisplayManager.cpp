/*
 * Keeps a list of screens with their connections and passes each frame's start, end and present to
 * those that have a surface. The constructor registers the screens already there and then observes
 * connect and disconnect notifications, which change the list and ask the engine to refresh its
 * own. The free functions for lookup and activation reach the single manager through Instance,
 * which creates it on demand. The main display is a borrowed pointer into the list, so replacing
 * or erasing an entry has to update it too.
 */
#include "Classes/DisplayManager.h"

#include "Classes/HostState.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/UI/Screen.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiSurfaces.h"
#include "Runtime/Platform/iOS/HostApiViews.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <algorithm>

namespace
{
// Not a static object: the program may end through exit(), after the notification center that
// the manager's destructor talks to has gone. Only Shutdown frees it.
DisplayManager* s_Instance = nullptr;

// The notification carries the screen as an untyped const pointer; the cast gives back the type
// used as the list's key.
Screen* ScreenOf(const Notification& notification)
{
    return static_cast<Screen*>(const_cast<void*>(notification.object));
}
} // namespace

DisplayManager::DisplayManager()
{
    for (Screen* screen : Screen::Screens())
        RegisterScreen(screen);
    // Looked up after the loop because Display searches the list filled there. It stays null if
    // the main screen was not among the registered ones.
    m_MainDisplay = Display(Screen::MainScreen());
    m_ConnectObserver = AddNotificationObserver(
        kScreenDidConnectNotification, [this](const Notification& notification) { ScreenDidConnect(notification); });
    m_DisconnectObserver = AddNotificationObserver(kScreenDidDisconnectNotification,
        [this](const Notification& notification) { ScreenDidDisconnect(notification); });
}

DisplayManager::~DisplayManager()
{
    // Both handlers captured this, so they are removed before any of the manager's state is torn
    // down.
    RemoveNotificationObserver(m_ConnectObserver);
    RemoveNotificationObserver(m_DisconnectObserver);
    m_MainDisplay = nullptr;
    m_DisplayConnection.clear();
}

void DisplayManager::Initialize()
{
    if (s_Instance != nullptr)
        HostAssertionFailure("[DisplayManager Initialize] called after creating handler");
    s_Instance = new DisplayManager();
}

DisplayManager& DisplayManager::Instance()
{
    // This also holds after Shutdown: a later call makes a new manager, which registers the
    // screens again.
    if (s_Instance == nullptr)
        s_Instance = new DisplayManager();
    return *s_Instance;
}

void DisplayManager::Shutdown()
{
    // Deleting null does nothing, so Shutdown may be called twice or without a manager.
    delete s_Instance;
    s_Instance = nullptr;
}

DisplayConnection* DisplayManager::Display(Screen* screen) const
{
    for (const auto& entry : m_DisplayConnection)
        if (entry.first == screen)
            return entry.second.get();
    return nullptr;
}

void DisplayManager::RegisterScreen(Screen* screen)
{
    auto connection = std::make_unique<DisplayConnection>(screen);
    for (auto& entry : m_DisplayConnection)
        if (entry.first == screen)
        {
            // The main pointer is moved to the new connection first, because the assignment below
            // destroys the old one.
            if (m_MainDisplay == entry.second.get())
                m_MainDisplay = connection.get();
            entry.second = std::move(connection);
            return;
        }
    m_DisplayConnection.emplace_back(screen, std::move(connection));
}

void DisplayManager::UpdateDisplayListInRadir()
{
    HostApiUpdateDisplayList();
}

void DisplayManager::EnumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block)
{
    // The block runs while the list is being walked, so it must not register or remove a screen:
    // that could invalidate the iteration.
    for (const auto& entry : m_DisplayConnection)
        if (entry.second->Surface() != nullptr)
            block(*entry.second);
}

void DisplayManager::StartFrameRendering()
{
    EnumerateDisplaysWithBlock([](DisplayConnection& display) { display.StartFrameRendering(); });
}

void DisplayManager::EndFrameRendering()
{
    EnumerateDisplaysWithBlock([](DisplayConnection& display) { display.EndFrameRendering(); });
}

void DisplayManager::Present()
{
    EnumerateDisplaysWithBlock([](DisplayConnection& display) { display.Present(); });
}

void DisplayManager::ScreenDidConnect(const Notification& notification)
{
    // Registered before the refresh, so the new screen is already found if the engine asks for the
    // displays.
    RegisterScreen(ScreenOf(notification));
    UpdateDisplayListInRadir();
}

void DisplayManager::ScreenDidDisconnect(const Notification& notification)
{
    Screen* screen = ScreenOf(notification);
    auto found = std::find_if(m_DisplayConnection.begin(), m_DisplayConnection.end(),
        [screen](const auto& entry) { return entry.first == screen; });
    // An unknown screen changes nothing, so the engine is not asked to refresh.
    if (found == m_DisplayConnection.end())
        return;
    // The engine lets go of the surface's buffers before the connection frees them.
    if (const RadirDisplaySurfaceBase* surface = found->second->Surface())
    {
        // Makes an OpenGL ES surface's context current for the call; for a Metal surface the scope
        // does nothing.
        ContextScopeGLES scope(surface);
        HostApiReleaseSurfaceFromCameras(surface->engineColorBuffer, surface->engineDepthBuffer);
    }
    // Cleared before the erase frees the connection, or MainDisplay would hand out a dangling
    // pointer.
    if (m_MainDisplay == found->second.get())
        m_MainDisplay = nullptr;
    m_DisplayConnection.erase(found);
    UpdateDisplayListInRadir();
}

int GetDisplayCount()
{
    return DisplayManager::Instance().DisplayCount();
}

bool IsDisplayAvailable(Screen* screen)
{
    return DisplayManager::Instance().DisplayAvailable(screen);
}

int GetDisplayScreens(Screen** screens, int capacity)
{
    int count = 0;
    for (Screen* screen : Screen::Screens())
        if (IsDisplayAvailable(screen))
        {
            // Counting goes on past the capacity while writing stops: with three displays and a
            // capacity of 1, one screen is written and 3 is returned. A capacity of 0 writes
            // nothing and just counts.
            if (count < capacity)
                screens[count] = screen;
            ++count;
        }
    return count;
}

void ActivateDisplay(DisplayConnection* connection)
{
    // CreateView refuses the main screen, so the main connection must have received its view
    // before it comes here.
    if (connection->GetView() == nullptr)
        connection->CreateView(true);
    if (connection->IsSurfaceBuilt())
        return;
    RenderingSurfaceParams params = {};
    // Not positive, so the target takes the system's size. The zeroed remainder asks for no
    // multisampling, no texture cache and no sRGB storage.
    params.renderWidth = -1;
    params.renderHeight = -1;
    params.noDepthAndStencil = HostApiGetSurfaceSettings().noDepthAndStencil ? 1 : 0;
    connection->RecreateSurface(params);
    DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    if (main == nullptr || main->Surface() == nullptr)
        return;
    // The API is tested first because SurfaceGLES asserts on a Metal surface.
    if (main->Surface()->api != apiMetal)
        MakeContextCurrentGLES(main->SurfaceGLES()->context);
    main->StartFrameRendering();
}

void ActivateScreenDisplay(Screen* screen, int* width, int* height)
{
    DisplayConnection* connection = DisplayManager::Instance().Display(screen);
    // For an unknown screen width and height are left as the caller set them; a known screen
    // without a surface gets 0 x 0.
    if (connection == nullptr)
        return;
    ActivateDisplay(connection);
    const RadirDisplaySurfaceBase* surface = connection->Surface();
    *width = surface != nullptr ? int(surface->targetWidth) : 0;
    *height = surface != nullptr ? int(surface->targetHeight) : 0;
}

void* GetMainDisplayContextGLES()
{
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    // Not for a Metal main display, where SurfaceGLES asserts. A missing main display or surface
    // gives null.
    const RadirDisplaySurfaceGLES* surface = main != nullptr ? main->SurfaceGLES() : nullptr;
    return surface != nullptr ? surface->context : nullptr;
}

namespace
{
const RadirDisplaySurfaceBase* MainDisplaySurface()
{
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    return main != nullptr ? main->Surface() : nullptr;
}
} // namespace

RenderSurfaceBase* GetMainDisplayColorSurface()
{
    const RadirDisplaySurfaceBase* surface = MainDisplaySurface();
    return surface != nullptr ? surface->engineColorBuffer : nullptr;
}

RenderSurfaceBase* GetMainDisplayDepthSurface()
{
    const RadirDisplaySurfaceBase* surface = MainDisplaySurface();
    return surface != nullptr ? surface->engineDepthBuffer : nullptr;
}

void* GetMainDisplayEAGLContext()
{
    return GetMainDisplayContextGLES();
}

void StartFrameRenderingOnDisplays()
{
    DisplayManager::Instance().StartFrameRendering();
}

float ScreenScaleForScreen(const Screen* screen)
{
    // The native scale wins when the screen has one: scale 3 with native scale 2.5 gives 2.5, and
    // surface sizes are computed from that.
    return float(screen->HasNativeScale() ? screen->NativeScale() : screen->Scale());
}
