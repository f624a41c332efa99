/*
 * Owns the connected external screens and presents the device's own screen beside them through one
 * list. Connect adds a screen before announcing it, and Disconnect announces the removal before
 * freeing it, so the screen passed as the object exists while either notification is posted.
 */
#include "Platform/AppKit/UI/Screen.h"

#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/PlatformDevice.h"

#include <algorithm>

namespace
{
// Holding each screen by unique_ptr keeps the pointers given to callers valid when the vector
// grows or other screens are removed.
std::vector<std::unique_ptr<Screen>>& ExternalScreens()
{
    static std::vector<std::unique_ptr<Screen>> s_Screens;
    return s_Screens;
}
} // namespace

// The starting mode is the size in pixels: 1280 by 720 points at scale 2 gives 2560 by 1440.
Screen::Screen(double width, double height, double scale, bool hasNativeScale)
    : m_Width(width)
    , m_Height(height)
    , m_Scale(scale)
    , m_HasNativeScale(hasNativeScale)
    , m_CurrentMode {width * scale, height * scale}
{
}

Screen* Screen::MainScreen()
{
    static Screen s_Main(0.0, 0.0, 1.0, true);
    // The device's screen may be stood in by tests at any time: follow it.
    const PlatformScreen device = PlatformMainScreen();
    // The same object is returned each time, so this refresh also shows through pointers kept from
    // earlier calls.
    s_Main.m_Width = device.width;
    s_Main.m_Height = device.height;
    s_Main.m_Scale = device.scale;
    return &s_Main;
}

std::vector<Screen*> Screen::Screens()
{
    std::vector<Screen*> screens {MainScreen()};
    for (const std::unique_ptr<Screen>& screen : ExternalScreens())
        screens.push_back(screen.get());
    return screens;
}

Screen* Screen::Connect(double width, double height, double scale)
{
    ExternalScreens().push_back(std::make_unique<Screen>(width, height, scale, false));
    Screen* screen = ExternalScreens().back().get();
    PostNotification(kScreenDidConnectNotification, screen, PlatformDictionary());
    return screen;
}

void Screen::Disconnect(Screen* screen)
{
    auto& screens = ExternalScreens();
    auto found = std::find_if(screens.begin(), screens.end(), [screen](const auto& s) { return s.get() == screen; });
    // The main screen is not in this list, so passing it, null or a screen already removed posts
    // nothing.
    if (found == screens.end())
        return;
    PostNotification(kScreenDidDisconnectNotification, screen, PlatformDictionary());
    // Frees the screen; pointers to it must not be used from here on.
    screens.erase(found);
}

Rect Screen::Bounds() const
{
    return Rect {0.0, 0.0, m_Width, m_Height};
}

Screen::Mode Screen::PreferredMode() const
{
    return Mode {m_Width * m_Scale, m_Height * m_Scale};
}
