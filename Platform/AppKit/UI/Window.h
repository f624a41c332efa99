#pragma once

#include "Platform/AppKit/UI/View.h"

class ViewController;

// The application's window. Changing its root view controller while it is visible tells the old
// controller its view disappears and the new one its view appears, as the system does; the new
// controller's view joins the window, sized to the window in the controller's orientation, and
// is laid out.
class Window : public View
{
public:
    using View::View;
    ~Window() override;

    ViewController* RootViewController() const { return m_RootViewController; }
    void SetRootViewController(ViewController* controller);
    // The window lets go of a controller that is being freed, without telling it anything.
    void ForgetRootViewController(const ViewController* controller)
    {
        if (m_RootViewController == controller)
            m_RootViewController = nullptr;
    }
    // Also makes it the application's key window.
    void MakeKeyAndVisible();
    bool IsKeyAndVisible() const { return m_KeyAndVisible; }

private:
    ViewController* m_RootViewController = nullptr;
    bool m_KeyAndVisible = false;
};

// The window made key and visible last; null before any is, and after it is freed.
Window* GetKeyWindow();
