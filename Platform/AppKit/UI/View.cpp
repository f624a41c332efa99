/*
 * Keeps a tree of views linked by plain pointers, with geometry mirrored three ways: frame, bounds
 * and the touch surface change together so their sizes agree. Superview and subview links are
 * likewise edited in pairs, and destroying a view cuts both directions without deleting its
 * children. Keyboard focus is one pointer shared by the whole process, which the views pass
 * between themselves.
 */
#include "Platform/AppKit/UI/View.h"

#include <algorithm>

namespace
{
View* gFirstResponderView = nullptr;
} // namespace

// Works on edges rather than sizes: {0, 0, 10, 10} and {20, 5, 10, 10} give right 30 and bottom
// 15, so {0, 0, 30, 15}. An empty rectangle still counts as a point at its origin and can stretch
// the result.
Rect RectUnion(const Rect& first, const Rect& second)
{
    const double left = std::min(first.x, second.x);
    const double top = std::min(first.y, second.y);
    const double right = std::max(first.x + first.width, second.x + second.width);
    const double bottom = std::max(first.y + first.height, second.y + second.height);
    return Rect {left, top, right - left, bottom - top};
}

View::View(const Rect& frame)
    : m_Frame(frame)
    , m_Bounds {0.0, 0.0, frame.width, frame.height}
{
    m_TouchSurface.width = float(frame.width);
    m_TouchSurface.height = float(frame.height);
}

View::~View()
{
    // Focus is dropped directly, without calling ResignFirstResponder, so GetFirstResponder never
    // returns this destroyed view.
    if (gFirstResponderView == this)
        gFirstResponderView = nullptr;
    RemoveFromSuperview();
    for (View* subview : m_Subviews)
        subview->m_Superview = nullptr;
}

void View::SetFrame(const Rect& frame)
{
    m_Frame = frame;
    m_Bounds.width = frame.width;
    m_Bounds.height = frame.height;
    m_TouchSurface.width = float(frame.width);
    m_TouchSurface.height = float(frame.height);
}

void View::SetCenter(double x, double y)
{
    m_Frame.x = x - m_Frame.width / 2.0;
    m_Frame.y = y - m_Frame.height / 2.0;
}

void View::SetBounds(const Rect& bounds)
{
    // Unlike SetFrame, this also replaces the bounds origin, which shifts the content; the frame
    // keeps its position and takes only the size.
    m_Bounds = bounds;
    m_Frame.width = bounds.width;
    m_Frame.height = bounds.height;
    m_TouchSurface.width = float(bounds.width);
    m_TouchSurface.height = float(bounds.height);
}

void View::AddSubview(View* view)
{
    if (view == nullptr || view == this)
        return;
    // Detaching first keeps a view in one list, once. Adding a view that is already a subview here
    // therefore moves it to the end, the front.
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void View::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    std::vector<View*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

Rect View::ConvertRectFromWindow(const Rect& rect) const
{
    Rect result = rect;
    for (const View* view = this; view != nullptr; view = view->m_Superview)
    {
        // Each step enters one view's own coordinates. A view at (10, 20) in a parent at (100, 50)
        // whose bounds start at (0, 30) turns window point (150, 100) into (140, 80), then (40,
        // 60).
        result.x -= view->m_Frame.x - view->m_Bounds.x;
        result.y -= view->m_Frame.y - view->m_Bounds.y;
    }
    return result;
}

bool View::IsFirstResponder() const
{
    return gFirstResponderView == this;
}

bool View::BecomeFirstResponder()
{
    // The previous holder resigns while it still has the focus, so an override can react; its
    // answer is ignored and the focus moves anyway.
    if (gFirstResponderView != nullptr && gFirstResponderView != this)
        gFirstResponderView->ResignFirstResponder();
    gFirstResponderView = this;
    return true;
}

bool View::ResignFirstResponder()
{
    // A view without the focus must not clear another view's.
    if (gFirstResponderView == this)
        gFirstResponderView = nullptr;
    return true;
}

std::unique_ptr<View> View::SnapshotViewAfterScreenUpdates(bool /*afterUpdates*/) const
{
    return std::make_unique<View>(m_Frame);
}

View* GetFirstResponder()
{
    return gFirstResponderView;
}

View* View::ViewWithTag(int tag)
{
    // Tags start at 0, so a search for 0 returns this view itself unless it was given another tag.
    if (m_Tag == tag)
        return this;
    for (View* subview : m_Subviews)
    {
        if (View* found = subview->ViewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::AddConstraints(const std::vector<LayoutConstraint>& constraints)
{
    m_Constraints.insert(m_Constraints.end(), constraints.begin(), constraints.end());
}

std::vector<LayoutConstraint> LayoutConstraint::ConstraintsWithVisualFormat(
    const std::string& format, const std::string& name, View* view)
{
    // The whole text must match: for the name "web", "H:|[web]|" gives the left and right rules,
    // while spaces or margins in the format give an empty list.
    const std::string edges = "|[" + name + "]|";
    if (format == "H:" + edges)
        return {{view, kLeft, nullptr, kLeft, 1.0, 0.0}, {view, kRight, nullptr, kRight, 1.0, 0.0}};
    if (format == "V:" + edges)
        return {{view, kTop, nullptr, kTop, 1.0, 0.0}, {view, kBottom, nullptr, kBottom, 1.0, 0.0}};
    return {};
}
