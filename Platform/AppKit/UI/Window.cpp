/*
 * Remembers the window made key last and swaps a window's root controller. The swap sends the two
 * will-calls, changes the pointer, attaches and lays out the new view, then sends the two
 * did-calls, the old controller first each time. A window not yet key and visible skips these
 * calls but still attaches and sizes the view.
 */
#include "Platform/AppKit/UI/Window.h"

#include "Platform/AppKit/UI/ViewController.h"

namespace
{
Window* gKeyWindow = nullptr;
} // namespace

Window::~Window()
{
    // Another window may have become key since, and its pointer must survive.
    if (gKeyWindow == this)
        gKeyWindow = nullptr;
}

void Window::MakeKeyAndVisible()
{
    m_KeyAndVisible = true;
    gKeyWindow = this;
}

Window* GetKeyWindow()
{
    return gKeyWindow;
}

void Window::SetRootViewController(ViewController* controller)
{
    ViewController* previous = m_RootViewController;
    if (previous == controller)
        return;
    // Read once, so a callback that makes the window visible midway cannot cause a did-call
    // without its will-call.
    const bool shown = m_KeyAndVisible;
    if (shown && previous != nullptr)
        previous->ViewWillDisappear(false);
    if (shown && controller != nullptr)
        controller->ViewWillAppear(false);
    // During the will-calls RootViewController() still answers the old controller; from here on it
    // answers the new one.
    m_RootViewController = controller;
    // The controller's view joins the window and gets its first layout pass.
    if (controller != nullptr && controller->GetView() != nullptr)
    {
        View* view = controller->GetView();
        if (view->Superview() != this)
            AddSubview(view);
        // The system sizes the root view for the controller's orientation: landscape ones wide.
        const int orientation = controller->InterfaceOrientation();
        // Sorting the sides makes the result independent of how the window itself is turned:
        // 320x480 or 480x320 gives 480x320 for orientation 3 or 4, otherwise 320x480. A window
        // without size leaves the view's bounds alone.
        const double shortSide = Bounds().width < Bounds().height ? Bounds().width : Bounds().height;
        const double longSide = Bounds().width < Bounds().height ? Bounds().height : Bounds().width;
        const bool landscape = orientation == 3 || orientation == 4;
        if (longSide > 0.0)
            view->SetBounds(Rect {0.0, 0.0, landscape ? longSide : shortSide, landscape ? shortSide : longSide});
        view->LayoutSubviews();
        controller->ViewDidLayoutSubviews();
    }
    if (shown && previous != nullptr)
        previous->ViewDidDisappear(false);
    if (shown && controller != nullptr)
        controller->ViewDidAppear(false);
}
