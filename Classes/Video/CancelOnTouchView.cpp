/*
 * Turns an ended touch into a call of the stored block and, at each layout, fits itself and its
 * subviews to the root view.
 */
#include "Classes/Video/CancelOnTouchView.h"

#include "Classes/RadirAppController.h"

namespace
{
Rect RootViewBounds()
{
    const RadirAppController* app = GetAppController();
    const View* root = app != nullptr ? app->RootView() : nullptr;
    // Without an app or a root view the frame becomes empty.
    return root != nullptr ? root->Bounds() : Rect {};
}
} // namespace

CancelOnTouchView::CancelOnTouchView(std::function<void()> onTouch)
    : View(RootViewBounds())
    , m_OnTouch(std::move(onTouch))
{
}

void CancelOnTouchView::TouchesEnded()
{
    if (m_OnTouch)
        m_OnTouch();
}

void CancelOnTouchView::OnRadirUpdateViewLayout()
{
    const Rect bounds = RootViewBounds();
    SetFrame(bounds);
    for (View* subview : Subviews())
        subview->SetFrame(bounds);
}
