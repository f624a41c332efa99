#pragma once

#include "Platform/AppKit/UI/View.h"

#include <memory>
#include <vector>

// A display the device shows pictures on. The main screen is the device's own (its size and
// scale from PlatformMainScreen); other screens come and go through Connect and Disconnect,
// which post kScreenDidConnectNotification and kScreenDidDisconnectNotification with the screen
// as the object. Main thread only.
class Screen
{
public:
    struct Mode
    {
        double width = 0.0; // pixels
        double height = 0.0;
    };

    // The screens connected now, the main screen first.
    static std::vector<Screen*> Screens();
    static Screen* MainScreen();
    // Connects a screen of that size in points and scale; it stays connected until Disconnect.
    static Screen* Connect(double width, double height, double scale);
    // Posts the notification, then frees the screen. Not the main screen.
    static void Disconnect(Screen* screen);

    Rect Bounds() const;
    double Scale() const { return m_Scale; }
    // Answered only by screens that know it; the others answer their scale.
    bool HasNativeScale() const { return m_HasNativeScale; }
    double NativeScale() const { return m_Scale; }
    Mode PreferredMode() const;
    const Mode& CurrentMode() const { return m_CurrentMode; }
    void SetCurrentMode(const Mode& mode) { m_CurrentMode = mode; }
    int OverscanCompensation() const { return m_Overscan; }
    void SetOverscanCompensation(int value) { m_Overscan = value; }

    Screen(double width, double height, double scale, bool hasNativeScale);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

private:
    double m_Width;
    double m_Height;
    double m_Scale;
    bool m_HasNativeScale;
    Mode m_CurrentMode;
    int m_Overscan = 0;
};

inline constexpr const char* kScreenDidConnectNotification = "ScreenDidConnectNotification";
inline constexpr const char* kScreenDidDisconnectNotification = "ScreenDidDisconnectNotification";
